"""Counts the buffer commits of each layer surface in a WAYLAND_DEBUG log of the program.

usage: layer_commits.py LOG FIRST_LINE LAST_LINE [OUTPUT...]
Prints one count a line, for each layer surface in the order the program made them, of the commits
with a buffer attached between the two lines (1-based, LAST_LINE included): the frames it showed.
With OUTPUTs (names such as HEADLESS-1, from wl_output or xdg-output), one count for each of them
instead: the frames of the surfaces the program put on that output. Then the seconds between the
two lines, as the log's time stamps say.
"""
import re
import sys

log, first, last, wanted = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
layer = re.compile(
    r"-> zwlr_layer_shell_v1[@#]\d+\.get_layer_surface\(new id zwlr_layer_surface_v1[@#]\d+, wl_surface[@#](\d+), (?:wl_output[@#](\d+)|nil),")
bound = re.compile(r"-> wl_registry[@#]\d+\.bind\(\d+, \"wl_output\", \d+, new id \S*?[@#](\d+)\)")
describer = re.compile(r"-> zxdg_output_manager_v1[@#]\d+\.get_xdg_output\(new id zxdg_output_v1[@#](\d+), wl_output[@#](\d+)\)")
named = re.compile(r"(?<!-> )(wl_output|zxdg_output_v1)[@#](\d+)\.name\(\"([^\"]*)\"\)")
attach = re.compile(r"-> wl_surface[@#](\d+)\.attach\(wl_buffer[@#]")
commit = re.compile(r"-> wl_surface[@#](\d+)\.commit\(\)")
surfaces = []
attached = set()
counts = {}
# The wl_output each surface was put on and the name that output had then (or was given later),
# the names of the wl_outputs, and the wl_output each xdg-output describes; an id used again names
# the newer object.
surface_output = {}
surface_name = {}
output_names = {}
described = {}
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
            surface_output[found.group(1)] = found.group(2)
            surface_name[found.group(1)] = output_names.get(found.group(2))
            continue
        found = bound.search(line)
        if found:
            output_names.pop(found.group(1), None)
            continue
        found = describer.search(line)
        if found:
            described[found.group(1)] = found.group(2)
            continue
        found = named.search(line)
        if found:
            kind, object_id, name = found.groups()
            output = object_id if kind == "wl_output" else described.get(object_id)
            output_names[output] = name
            for surface in surfaces:
                if surface_output[surface] == output and surface_name[surface] is None:
                    surface_name[surface] = name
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
if wanted:
    for name in wanted:
        print(sum(counts[s] for s in surfaces if surface_name[s] == name))
else:
    for surface in surfaces:
        print(counts[surface])
print("%.3f" % ((span[1] - span[0]) / 1000.0 if span else 0.0))
