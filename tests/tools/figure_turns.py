#!/usr/bin/env python3
"""Reads `apitrace dump` of a run whose clock was moved forward by whole days and checks that the
figure turned on every frame of each period. Usage: figure_turns.py MIN_FRAMES DAYS... < dump

The figure's turn is a frame's first glRotatef: -(scene time modulo 360) degrees, one degree a
second. A day is a whole number of turns, so the turn alone gives the seconds since the start
however far the clock was moved. The logo strip's colour (c, c, 1 - c, 0.1), where
c = (cos(0.1 * scene time) + 1) / 2, then tells which offset the frame ran at. Prints each period's
frame count, scene-time steps and repeats; exits 1 when a period has fewer than MIN_FRAMES
frames or a frame repeats its predecessor's turn, or when many frames fit no offset.
"""

import math
import re
import statistics
import sys

CALL = re.compile(r"^\d+ (\w+)\((.*)\)")
ARGUMENT = re.compile(r"(\w+) = ([-+0-9.eE]+)")
# Within this the logo colour fits an offset: the printed floats carry about seven digits.
COLOUR_TOLERANCE = 1e-4


def is_logo_colour(red, green, blue, alpha):
    return alpha == 0.1 and red == green and abs(blue - (1.0 - red)) < 1e-6


def frames(dump):
    """(turn, logo red) of every frame that drew the figure."""
    turn = red = None
    for line in dump:
        match = CALL.match(line)
        if not match:
            continue
        name, arguments = match.groups()
        if name == "glXSwapBuffers":
            if turn is not None and red is not None:
                yield turn, red
            turn = red = None
        elif name == "glRotatef" and turn is None:
            turn = float(dict(ARGUMENT.findall(arguments))["angle"])
        elif name == "glColor4f" and red is None:
            colour = {key: float(value) for key, value in ARGUMENT.findall(arguments)}
            if is_logo_colour(colour["red"], colour["green"], colour["blue"], colour["alpha"]):
                red = colour["red"]


def offset_of(seconds, red, offsets):
    """The one offset at which the logo shows `red` this many seconds after the start, or None."""
    fits = [offset for offset in offsets
            if abs((math.cos(0.1 * (offset + seconds)) + 1.0) * 0.5 - red) < COLOUR_TOLERANCE]
    return fits[0] if len(fits) == 1 else None


def main():
    min_frames = int(sys.argv[1])
    offsets = [0.0] + [float(days) * 86400.0 for days in sys.argv[2:]]
    periods = {offset: [] for offset in offsets}
    unmatched = 0
    previous = None
    ok = True
    for turn, red in frames(sys.stdin):
        seconds = -turn
        offset = offset_of(seconds, red, offsets)
        if offset is None:
            # Near the few times where two offsets show the same colour, or at no offset at all.
            unmatched += 1
        else:
            step = None if previous is None else seconds - previous
            periods[offset].append(step)
        previous = seconds
    for offset in offsets:
        steps = [step for step in periods[offset] if step is not None]
        repeats = sum(1 for step in steps if step <= 0.0)
        label = f"+{offset / 86400:g} days"
        if not steps:
            print(f"{label}: no frames")
            ok = False
            continue
        median = statistics.median(steps)
        rate = f"{1.0 / median:.1f}" if median > 0 else "no"
        print(f"{label}: {len(periods[offset])} frames, median step {median * 1000:.1f} ms ({rate} frames a "
              f"second), steps {min(steps) * 1000:.1f} to {max(steps) * 1000:.1f} ms, {repeats} repeated")
        if len(periods[offset]) < min_frames or repeats:
            ok = False
    print(f"frames fitting no single offset: {unmatched}")
    # A frame fits no offset only near a crossing of two offsets' colours; many mean the clock or
    # the logo is not what this check expects.
    total = sum(len(period) for period in periods.values()) + unmatched
    if unmatched > total // 10:
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
