"""Counts the buffer commits of each layer surface in a WAYLAND_DEBUG log of the program.

usage: layer_commits.py LOG FIRST_LINE LAST_LINE
Prints one count a line, for each layer surface in the order the program made them, of the commits
with a buffer attached between the two lines (1-based, LAST_LINE included): the frames it showed.
Then the seconds between the two lines, as the log's time stamps say.
"""
import re
import sys

log, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
layer = re.compile(r"-> zwlr_layer_shell_v1[@#]\d+\.get_layer_surface\(new id zwlr_layer_surface_v1[@#]\d+, wl_surface[@#](\d+),")
attach = re.compile(r"-> wl_surface[@#](\d+)\.attach\(wl_buffer[@#]")
commit = re.compile(r"-> wl_surface[@#](\d+)\.commit\(\)")
surfaces = []
attached = set()
counts = {}
stamp = re.compile(r"^\[\s*(\d+\.\d+)\]")
span = []
with open(log, errors="replace") as lines:
    for number, line in enumerate(lines, 1):
        if number > last:
            break
        found = stamp.match(line)
        if found and number >= first:
            span = [span[0] if span else float(found.group(1)), float(found.group(1))]
        found = layer.search(line)
        if found:
            # An id used again names the newer surface.
            surfaces = [s for s in surfaces if s != found.group(1)] + [found.group(1)]
            counts[found.group(1)] = 0
            continue
        found = attach.search(line)
        if found:
            attached.add(found.group(1))
            continue
        found = commit.search(line)
        if found and found.group(1) in attached:
            attached.discard(found.group(1))
            if number >= first and found.group(1) in counts:
                counts[found.group(1)] += 1
for surface in surfaces:
    print(counts[surface])
print("%.3f" % ((span[1] - span[0]) / 1000.0 if span else 0.0))
