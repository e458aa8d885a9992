#!/usr/bin/env python3
"""Checks that each monitor of a screenshot shows a whole figure centred on that monitor.

Usage: figure_centred.py SHOT WIDTHxHEIGHT+X+Y...

A figure of n wedges (n even, 10 to 24, every second wedge mirrored) looks the same turned by
720/n degrees about its own centre, whichever n the run chose. Each monitor's picture, made small
and grey, is compared with itself turned by each of those angles about the monitor's centre, over
the disc that the figure fills: the closest match, as a part of the picture's own variation, is
small for a figure centred there and near 1 for anything else (a figure centred elsewhere, one
stretched over several monitors). Prints each monitor's ratio; exits 1 when one is not centred.
"""

import math
import subprocess
import sys

SCALE = 4  # monitor pixels per compared pixel: the averaging blurs rasterised edges away
RADIUS = 0.42  # of the monitor's shorter side: inside the figure, clear of the logo strip
LIMIT = 0.3
WEDGE_COUNTS = range(10, 26, 2)


def grey_pixels(shot, geometry):
    width, rest = geometry.split("x", 1)
    height = rest.split("+", 1)[0]
    small_w, small_h = int(width) // SCALE, int(height) // SCALE
    raw = subprocess.run(
        ["convert", shot, "-crop", geometry, "+repage", "-resize", f"{small_w}x{small_h}!",
         "-colorspace", "gray", "-depth", "8", "gray:-"],
        check=True, capture_output=True).stdout
    return small_w, small_h, raw


def ratio(width, height, pixels):
    cx, cy = width / 2.0, height / 2.0
    radius = RADIUS * min(width, height)
    inside = [(x, y) for y in range(height) for x in range(width)
              if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius]
    values = [pixels[y * width + x] for x, y in inside]
    mean = sum(values) / len(values)
    variation = sum(abs(v - mean) for v in values) / len(values)
    if variation < 1.0:
        return float("inf")  # a blank monitor shows no figure at all
    best = float("inf")
    for count in WEDGE_COUNTS:
        angle = math.radians(720.0 / count)
        c, s = math.cos(angle), math.sin(angle)
        total = 0
        for (x, y), value in zip(inside, values):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            qx = int(math.floor(cx + c * dx - s * dy))
            qy = int(math.floor(cy + s * dx + c * dy))
            total += abs(value - pixels[qy * width + qx])
        best = min(best, total / len(inside))
    return best / variation


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    shot, failed = sys.argv[1], False
    for geometry in sys.argv[2:]:
        value = ratio(*grey_pixels(shot, geometry))
        print(f"{geometry}: {value:.2f}" if math.isfinite(value) else f"{geometry}: no figure at its centre")
        failed = failed or not value < LIMIT
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
