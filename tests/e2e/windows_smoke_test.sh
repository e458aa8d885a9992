#!/usr/bin/env bash
# The Windows program under Wine on its own Xvfb: full screen over the whole screen, P writes a
# snapshot whose chunks are right, F1 and F1 again rebuild the window, Escape ends it with 0.
# Skipped where the Windows cross toolchain or program is missing, never in CI. Registered with the
# normal build only: the Windows program does not depend on the Linux build, so the sanitizer
# build's run would only repeat it.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
WINDOWS_PROGRAM=${PRISM_WINDOWS_PROGRAM:-$SOURCE_DIR/build-windows/prismhollow.exe}

source "$SOURCE_DIR/tests/e2e/lib.sh"

command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
    skip "the Windows toolchain is not installed ('make windows' installs it and builds the program)"
for tool in wine wineboot wineserver Xvfb xdotool xwininfo pngcheck python3 timeout; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (tools/install-deps.sh windows installs it)"
done
[ -f "$WINDOWS_PROGRAM" ] || skip "$WINDOWS_PROGRAM is not built ('make windows' builds it)"

# A throwaway Wine prefix and home, so nothing lands in the user's own; no Mono or Gecko
# installers (they would ask through a dialog), no desktop menu entries, no debug output.
export WINEPREFIX=$WORK_DIR/wineprefix
export HOME=$WORK_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
mkdir -p "$HOME"

cleanup_wine() {
    # Ends every process of the throwaway prefix (the program included) before the rest goes.
    timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
    cleanup
}
trap cleanup_wine EXIT

# waits SECONDS CONDITION...: true once the condition holds, false when the time runs out.
waits() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

one_window() {
    local ids
    ids=$(timeout 10 xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
    [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ] && echo "$ids" >"$WORK_DIR/window"
}

# press_key WINDOW KEY: a real key press with the window focused, neither step waiting forever.
press_key() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "the window $1 did not take the focus"
    timeout 10 xdotool key --delay 120 "$2" || fail "xdotool could not press $2"
}

start_xvfb 1280x720

timeout -k 10 300 wineboot -i >"$WORK_DIR/wineboot.log" 2>&1 ||
    fail "the Wine prefix could not be made: $(tail -5 "$WORK_DIR/wineboot.log")"
# A crash must end the program at once, not wait behind Wine's crash dialog.
timeout -k 10 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >"$WORK_DIR/reg.log" 2>&1 || fail "the crash dialog could not be turned off: $(cat "$WORK_DIR/reg.log")"

started=$SECONDS
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$WINDOWS_PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
waits 120 one_window || fail "no single Prismhollow window appeared: $(cat "$WORK_DIR/stderr")"
window=$(cat "$WORK_DIR/window")
echo "window after $((SECONDS - started)) s"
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
read -r x y w h < <(geometry "$windowed")
[ "$w $h" = "1272 656" ] && [ "$x" -ge 0 ] && [ "$x" -le 8 ] && [ "$y" -ge 0 ] && [ "$y" -le 64 ] ||
    fail "windowed geometry: $x $y $w $h"

press_key "$windowed" F1
full=$(wait_for_window_change "$windowed")
[ "$(geometry "$full")" = "0 0 1280 720" ] || fail "full screen again: $(geometry "$full")"

press_key "$full" Escape
# Waited for here, in this shell: a command substitution's subshell cannot collect the status of
# a child that ends while it waits.
program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }
waits 30 program_ended || fail "Escape did not end the program"
status=0
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=""
[ "$status" -eq 0 ] || fail "Escape ended the program with status $status: $(cat "$WORK_DIR/stderr")"
echo "windows smoke: ok in $((SECONDS - started)) s after the Wine prefix"
