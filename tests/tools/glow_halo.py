#!/usr/bin/env python3
"""Measures the glow's halo in a picture of the kaleidoscope. Reads WIDTH x HEIGHT 8-bit RGB pixels
from standard input (ImageMagick: `-depth 8 rgb:-`). Usage: glow_halo.py WIDTH HEIGHT CENTRE_X
CENTRE_Y, the figure's centre in pixels.

The glow is grey light (red = green = blue) added over the whole picture, a zoomed copy of the
figure, so it reaches beyond the figure's tinted edge; without it everything beyond that edge is
black. Prints the figure's radius, the distance of its farthest tinted pixel from the centre, and
the halo, the share of the picture in grey lit pixels farther out than that.
"""

import math
import sys

# Tinted pixels darker than this do not count towards the figure's edge.
TINTED_LEVEL = 8
# Rasterised edges and filtering reach this many pixels past the farthest tinted pixel.
EDGE_MARGIN = 8


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    centre_x, centre_y = float(sys.argv[3]), float(sys.argv[4])
    data = sys.stdin.buffer.read()
    if len(data) != width * height * 3:
        sys.exit(f"glow_halo.py: {len(data)} bytes, not {width} x {height} RGB pixels")
    radius = 0.0
    grey_distances = []
    for index in range(width * height):
        red, green, blue = data[3 * index], data[3 * index + 1], data[3 * index + 2]
        y, x = divmod(index, width)
        distance = math.hypot(x - centre_x, y - centre_y)
        if red == green == blue:
            if red > 0:
                grey_distances.append(distance)
        elif max(red, green, blue) >= TINTED_LEVEL:
            radius = max(radius, distance)
    halo = sum(1 for distance in grey_distances if distance > radius + EDGE_MARGIN)
    print(f"figure radius {radius:.0f}, halo {halo / (width * height):.4f}")


if __name__ == "__main__":
    main()
