#!/usr/bin/env python3
"""Tells how the kaleidoscope in a picture repeats around its centre. Reads SIZE x SIZE 8-bit grey
pixels from standard input, the figure's centre in the middle (ImageMagick: `-colorspace Gray
-depth 8 gray:-`). Usage: figure_folds.py SIZE EXPECTED, where EXPECTED is a number n of
repeats, "one" or "many".

Prints the balance, how far the light lies to one side of the centre (0 for a figure that
repeats, towards 1 for a single copy), and the mean difference between the picture and itself
turned by 360/n and by half of that. Exits 0 when the picture is what EXPECTED says: n repeats
when turning by 360/n changes it much less than turning by half as much; one copy when the
balance is far from 0; many (a mirrored figure of any count) when it is near 0.
"""

import math
import sys

# Only the disc inside this share of the picture counts: the corners turn out of the picture.
RADIUS_SHARE = 0.45
# A figure repeats n times when a turn by 360/n differs from it at most this much of a half turn.
REPEAT_RATIO = 0.5
# A single copy leans this far at least to one side; repeating figures measure near 0.
ONE_COPY_BALANCE = 0.35
MANY_COPIES_BALANCE = 0.1


def blurred(pixels, size):
    """3 x 3 box blur, so that rasterised edges weigh little."""
    out = [0.0] * (size * size)
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            total = 0
            for dy in (-1, 0, 1):
                row = (y + dy) * size
                total += pixels[row + x - 1] + pixels[row + x] + pixels[row + x + 1]
            out[y * size + x] = total / 9.0
    return out


def inside(size):
    centre = size / 2.0
    radius = RADIUS_SHARE * size
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - centre, y + 0.5 - centre
            if dx * dx + dy * dy <= radius * radius:
                yield x, y, dx, dy


def turn_difference(pixels, size, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    centre = size / 2.0
    total = 0.0
    count = 0
    for x, y, dx, dy in inside(size):
        tx = int(math.floor(c * dx - s * dy + centre))
        ty = int(math.floor(s * dx + c * dy + centre))
        total += abs(pixels[y * size + x] - pixels[ty * size + tx])
        count += 1
    return total / count


def balance(pixels, size):
    sum_x = sum_y = weight = 0.0
    for x, y, dx, dy in inside(size):
        value = pixels[y * size + x]
        length = math.hypot(dx, dy)
        if length == 0:
            continue
        sum_x += value * dx / length
        sum_y += value * dy / length
        weight += value
    return math.hypot(sum_x, sum_y) / weight if weight > 0 else 0.0


def main():
    size = int(sys.argv[1])
    expected = sys.argv[2]
    raw = sys.stdin.buffer.read()
    if len(raw) != size * size:
        sys.exit("expected %d pixels, read %d" % (size * size, len(raw)))
    pixels = blurred(list(raw), size)
    lean = balance(pixels, size)
    if expected in ("one", "many"):
        print("balance %.3f" % lean)
        fits = lean > ONE_COPY_BALANCE if expected == "one" else lean < MANY_COPIES_BALANCE
        sys.exit(0 if fits else 1)
    repeats = int(expected)
    whole = turn_difference(pixels, size, 360.0 / repeats)
    half = turn_difference(pixels, size, 180.0 / repeats)
    print("balance %.3f, turned by %.1f: %.2f, by %.1f: %.2f" % (lean, 360.0 / repeats, whole, 180.0 / repeats, half))
    sys.exit(0 if whole < REPEAT_RATIO * half else 1)


if __name__ == "__main__":
    main()
