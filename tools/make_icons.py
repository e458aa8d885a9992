#!/usr/bin/env python3
"""Draws the Prismhollow emblem and writes the program icons: the hicolor PNGs for the Linux
desktop and the multi-size Windows icon. Only the Python standard library is needed.

Run it again after changing the artwork and commit what it writes; the build only reads the
files:  tools/make_icons.py [resources-dir]
"""

import math
import os
import struct
import sys
import zlib

HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 64, 256)
ICON_NAME = "prismhollow"

# The emblem is a six-fold kaleidoscope: every point is folded into one 30-degree wedge (mirrored
# at both edges, as the program's wedges are) and the discs below are drawn in that wedge only.
FOLDS = 6
WEDGE = math.pi / FOLDS

# Radii as fractions of the background radius; colours as linear 0..1 RGB.
BACKGROUND_INNER = (0.13, 0.10, 0.28)
BACKGROUND_OUTER = (0.03, 0.03, 0.09)
RIM = (0.36, 0.33, 0.62)


class Disc:
    def __init__(self, radius_from_centre, angle_degrees, radius, colour, opacity, min_size=0):
        angle = math.radians(angle_degrees)
        self.x = radius_from_centre * math.cos(angle)
        self.y = radius_from_centre * math.sin(angle)
        self.radius_squared = radius * radius
        self.colour = colour
        self.opacity = opacity
        self.min_size = min_size  # small details are left out where they would only be noise


DISCS = (
    Disc(0.50, 0.0, 0.23, (1.00, 0.20, 0.62), 0.85),  # magenta petals on the mirror lines
    Disc(0.64, 30.0, 0.19, (0.10, 0.70, 1.00), 0.85),  # blue beads between the petals
    Disc(0.00, 0.0, 0.20, (1.00, 0.78, 0.18), 0.90),  # golden heart
    Disc(0.86, 10.0, 0.07, (0.60, 1.00, 0.40), 0.80, min_size=32),  # green sparks at the rim
)


def fold(x, y):
    """Maps a point of the plane into the first wedge, mirroring every second copy."""
    radius = math.hypot(x, y)
    angle = math.atan2(y, x) % (2.0 * WEDGE)
    if angle > WEDGE:
        angle = 2.0 * WEDGE - angle
    return radius * math.cos(angle), radius * math.sin(angle)


def shade(x, y, size):
    """Colour of the emblem at a point inside the background circle (unit radius)."""
    radius = math.hypot(x, y)
    t = min(radius, 1.0)
    colour = [inner + (outer - inner) * t for inner, outer in zip(BACKGROUND_INNER, BACKGROUND_OUTER)]
    fx, fy = fold(x, y)
    for disc in DISCS:
        if size < disc.min_size:
            continue
        dx = fx - disc.x
        dy = fy - disc.y
        distance_squared = dx * dx + dy * dy
        if distance_squared <= disc.radius_squared:
            # Brightest at the centre, like light through a glass bead; screen blending lets
            # overlapping discs brighten like coloured light.
            opacity = disc.opacity * (1.0 - 0.3 * distance_squared / disc.radius_squared)
            colour = [1.0 - (1.0 - c) * (1.0 - d * opacity) for c, d in zip(colour, disc.colour)]
    rim_width = max(1.5 / size, 0.045)
    if radius > 1.0 - rim_width:
        colour = [c * 0.4 + r * 0.6 for c, r in zip(colour, RIM)]
    return colour


def render(size):
    """The emblem as rows of RGBA bytes, top row first, anti-aliased by supersampling."""
    samples = 6 if size <= 64 else 4
    half = size / 2.0
    outer = half - max(0.5, size / 64.0)  # a little breathing room inside the icon square
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            red = green = blue = 0.0
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples - half) / outer
                    y = (half - (py + (sy + 0.5) / samples)) / outer
                    if x * x + y * y > 1.0:
                        continue
                    r, g, b = shade(x, y, size)
                    red += r
                    green += g
                    blue += b
                    covered += 1
            if covered == 0:
                row += bytes(4)
                continue
            alpha = covered / (samples * samples)
            row += bytes(
                (
                    to_byte(red / covered),
                    to_byte(green / covered),
                    to_byte(blue / covered),
                    to_byte(alpha),
                )
            )
        rows.append(bytes(row))
    return rows


def to_byte(value):
    # Linear blend values are shown as they are: the artwork was tuned by eye in these numbers.
    return max(0, min(255, int(round(value * 255.0))))


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def filter_rows(rows, kinds, bytes_per_pixel=4):
    """Filters every row with whichever of the given PNG filters leaves the smallest residue."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = []
        for kind in kinds:
            filtered = bytearray(len(row))
            for i, value in enumerate(row):
                left = row[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
                up = previous[i]
                up_left = previous[i - bytes_per_pixel] if i >= bytes_per_pixel else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
                filtered[i] = (value - predictor) & 0xFF
            cost = sum(v if v < 128 else 256 - v for v in filtered)
            candidates.append((cost, kind, filtered))
        _, kind, filtered = min(candidates)
        out.append(kind)
        out += filtered
        previous = row
    return bytes(out)


def encode_png(size, rows):
    # One filter for the whole image or the usual per-row choice: whichever compresses best
    # keeps the committed icons small.
    choices = [(kind,) for kind in range(5)] + [tuple(range(5))]
    data = min((zlib.compress(filter_rows(rows, kinds), 9) for kinds in choices), key=len)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    return (
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"IDAT", data)
        + png_chunk(b"IEND", b"")
    )


def encode_dib(size, rows):
    """An icon image as the classic device-independent bitmap: 32-bit BGRA rows bottom-up, then
    the 1-bit AND mask that programs without alpha support use to cut the shape out."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i : i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def encode_ico(images):
    """Windows icon holding every size: PNG for 256 px, bitmaps for the small ones."""
    entries = []
    for size, rows in images:
        data = encode_png(size, rows) if size >= 256 else encode_dib(size, rows)
        entries.append((size, data))
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    blobs = b""
    for size, data in entries:
        dimension = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    return directory + blobs


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    print(f"wrote {path} ({len(data)} bytes)")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    resources = os.path.normpath(resources)
    images = {size: render(size) for size in sorted(set(HICOLOR_SIZES) | set(ICO_SIZES))}
    for size in HICOLOR_SIZES:
        path = os.path.join(resources, "icons", "hicolor", f"{size}x{size}", "apps", ICON_NAME + ".png")
        write(path, encode_png(size, images[size]))
    write(os.path.join(resources, ICON_NAME + ".ico"), encode_ico([(s, images[s]) for s in ICO_SIZES]))


if __name__ == "__main__":
    main()
