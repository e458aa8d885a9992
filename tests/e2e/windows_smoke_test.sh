#!/usr/bin/env bash
# The Windows program under Wine on its own Xvfb: full screen over the whole screen, P writes a
# snapshot whose chunks are right, F1 and F1 again rebuild the window, Escape ends it with 0; the
# first thing on the screen is never the white of a window waiting for its first frame.
# Skipped where the Windows cross toolchain or program is missing, never in CI. Registered with the
# normal build only: the Windows program does not depend on the Linux build, so the sanitizer
# build's run would only repeat it.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

start_wine 1280x720

# not_white WHEN: the first thing a person sees of a new window is black or the picture, never the
# bright blank of a window waiting for its first frame.
not_white() {
    import -window root "$WORK_DIR/first.png" 2>/dev/null || fail "no screenshot when $1"
    local bright
    bright=$(convert "$WORK_DIR/first.png" -colorspace Gray -threshold 90% -format '%[fx:mean]' info:)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.5 else 1)" "$bright" ||
        fail "the screen was mostly white ($bright) when $1"
}

started=$SECONDS
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$WINDOWS_PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
window_shows "the program on its own"
window=$(cat "$WORK_DIR/window")
echo "window after $((SECONDS - started)) s"
not_white "the window appeared"
sleep 1
[ "$(geometry "$window")" = "0 0 1280 720" ] || fail "full screen geometry: $(geometry "$window")"

# P: the frame as snap_<width>_x_<height>_1.png in the program's current directory.
snapshot=snap_1280_x_720_1.png
press_key "$window" p
waits 20 pngcheck -q "$WORK_DIR/$snapshot" >/dev/null 2>&1 ||
    fail "P wrote no valid $snapshot: $(ls "$WORK_DIR") $(pngcheck -v "$WORK_DIR/$snapshot" 2>&1 | tail -3)"
python3 - "$WORK_DIR/$snapshot" <<'EOF' || fail "the snapshot's chunks are wrong"
import os, struct, sys, zlib

path = sys.argv[1]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
chunks, pos = [], 8
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
    assert crc == zlib.crc32(kind + body), f"bad CRC in {kind}"
    chunks.append((kind.decode("latin-1"), body))
    pos += 12 + length
kinds = [kind for kind, _ in chunks]
assert kinds[0] == "IHDR" and kinds[-1] == "IEND", kinds
width, height, depth, colour, compression, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
assert (width, height, depth, colour, compression, filtering, interlace) == (1280, 720, 8, 2, 0, 0, 0), chunks[0][1]

texts = {}
for kind, body in chunks:
    if kind == "tEXt":
        key, value = body.split(b"\0", 1)
        texts[key.decode()] = ("tEXt", value.decode("latin-1"))
    elif kind == "zTXt":
        key, rest = body.split(b"\0", 1)
        assert rest[0] == 0, "zTXt compression method"
        texts[key.decode()] = ("zTXt", zlib.decompress(rest[1:]).decode("latin-1"))
assert texts.get("Title") == ("tEXt", os.path.basename(path)), texts
assert texts.get("Author", ("", ""))[0] == "tEXt" and texts["Author"][1], texts
assert texts.get("Description") == ("zTXt", "Kaleidoscope Snapshot"), texts

pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == "IDAT"))
stride = 1 + width * 3
assert len(pixels) == height * stride, len(pixels)
assert all(pixels[row * stride] <= 4 for row in range(height)), "bad row filter"
# A drawn kaleidoscope, not a blank frame: a black image filters to nothing but zeros.
assert any(pixels[row * stride + 1:(row + 1) * stride].count(0) < width * 3 for row in range(height)), "blank frame"
print("snapshot chunks:", " ".join(kinds[:3]), "...", texts["Description"][1])
EOF
# Published by a move that never replaces: the temporary it was written to is gone.
[ -z "$(find "$WORK_DIR" -maxdepth 1 -name '*.part')" ] || fail "a temporary is left: $(ls -A "$WORK_DIR")"

# F1: a new window whose client area is (width - 8) x (height - 64) with its frame at the top-left.
press_key "$window" F1
windowed=$(wait_for_window_change "$window")
not_white "F1 made the window"
read -r x y w h < <(geometry "$windowed")
[ "$w $h" = "1272 656" ] && [ "$x" -ge 0 ] && [ "$x" -le 8 ] && [ "$y" -ge 0 ] && [ "$y" -le 64 ] ||
    fail "windowed geometry: $x $y $w $h"

press_key "$windowed" F1
full=$(wait_for_window_change "$windowed")
not_white "F1 made the full-screen window again"
[ "$(geometry "$full")" = "0 0 1280 720" ] || fail "full screen again: $(geometry "$full")"

press_key "$full" Escape
wine_exit_status Escape
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the program with status $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
echo "windows smoke: ok in $((SECONDS - started)) s after the Wine prefix"
