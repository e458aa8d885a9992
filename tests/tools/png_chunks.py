#!/usr/bin/env python3
"""Prints a PNG's chunks one per line: the type, then for IHDR its fields, for tEXt and zTXt the
keyword and text (zTXt inflated). Exits 1 when the file is not a well-formed PNG."""
import struct
import sys
import zlib


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        print("not a PNG", file=sys.stderr)
        return 1
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            print("bad CRC in " + kind.decode(), file=sys.stderr)
            return 1
        kind = kind.decode("latin-1")
        if kind == "IHDR":
            width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", body)
            print(f"IHDR {width} {height} {depth} {colour} {compression} {filtering} {interlace}")
        elif kind == "tEXt":
            key, text = body.split(b"\0", 1)
            print(f"tEXt {key.decode('latin-1')}={text.decode('latin-1')}")
        elif kind == "zTXt":
            key, rest = body.split(b"\0", 1)
            print(f"zTXt {key.decode('latin-1')}={zlib.decompress(rest[1:]).decode('latin-1')}")
        else:
            print(kind)
        at += 12 + length
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
