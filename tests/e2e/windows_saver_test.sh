#!/usr/bin/env bash
# The Windows screen-saver protocol under Wine: /c shows a box and no picture, Return closes it
# with 0; /p makes its window inside the window a settings dialog gives it (a stand-in dialog,
# preview_host), over its client area, touches nothing outside, and ends with 0 when that window
# goes; /s ends with 0 on a mouse movement and on a key. Skipped where the Windows cross toolchain
# or program is missing, never in CI.

SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

SAVER=$WINDOWS_DIR/prismhollow.scr
HOST=$WINDOWS_DIR/preview_host.exe
[ -f "$SAVER" ] && [ -f "$HOST" ] || skip "$SAVER or $HOST is not built ('make windows' builds them)"

# start_saver ARGUMENT...: the .scr under Wine, as the system starts it.
start_saver() {
    (cd "$WORK_DIR" && exec timeout -k 10 300 wine "$SAVER" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
}

start_wine 1280x720

# /c: a box, small, not a picture over the screen; Return closes it and the program with 0.
start_saver /c
window_shows "/c"
box=$(cat "$WORK_DIR/window")
read -r _ _ width height < <(geometry "$box")
[ "$width" -lt 1280 ] && [ "$height" -lt 720 ] || fail "/c covered the screen (${width}x${height})"
press_key "$box" Return
wine_exit_status "Return on the box"
[ "$EXIT_STATUS" -eq 0 ] || fail "/c ended with $EXIT_STATUS"

# /p: inside the host's client area only, and gone with the host's window.
import -window root "$WORK_DIR/before.png"
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$HOST" "$(winepath -w "$SAVER")" >"$WORK_DIR/host" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
# The host's lines, without the carriage returns of Windows' text output.
host_line() { tr -d '\r' 2>/dev/null <"$WORK_DIR/host" | grep "^$1 "; }
host_ready() { host_line client >/dev/null; }
waits 120 host_ready || fail "the preview host did not start: $(cat "$WORK_DIR/stderr")"
read -r _ x y w h < <(host_line client)
# The preview's window fills the host's client area, and the program made no other window and
# drew nothing outside. (Wine does not put a window's drawing on the screen when the window is the
# child of another process's window, so the picture inside is checked under X11 instead, where the
# program draws into a given window: given_window_test.sh.)
child_ready() { host_line child >/dev/null; }
waits 120 child_ready || fail "the preview made no window inside the host's: $(cat "$WORK_DIR/stderr")"
read -r _ child_place < <(host_line child)
[ "$child_place" = "$x $y $w $h 1" ] || fail "the preview's window is at '$child_place', not over the client area $x $y $w $h"
sleep 3
! host_line "saver ended" || fail "the preview ended while its window was open: $(cat "$WORK_DIR/host")"
[ -z "$(timeout 10 xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)" ] ||
    fail "the preview made a window of its own"
import -window root "$WORK_DIR/preview.png"
for shot in before preview; do
    convert "$WORK_DIR/$shot.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
        "$WORK_DIR/$shot.masked.png"
done
differing=$(compare -metric AE "$WORK_DIR/before.masked.png" "$WORK_DIR/preview.masked.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "$differing pixels changed outside the host window"
host_window=$(timeout 10 xdotool search --name '^Preview host$' | head -1)
"$PROBE" close "$host_window"
wine_exit_status "closing the host window"
[ "$(host_line saver)" = "saver exit 0" ] || fail "the preview did not end with 0: $(cat "$WORK_DIR/host")"

# /s: a mouse movement ends it, then a key.
for input in mouse key; do
    xdotool mousemove 640 360
    start_saver /s
    window_shows "/s"
    window=$(cat "$WORK_DIR/window")
    [ "$(geometry "$window")" = "0 0 1280 720" ] || fail "/s is not full screen: $(geometry "$window")"
    sleep 2
    if [ "$input" = mouse ]; then
        xdotool mousemove 700 400
    else
        press_key "$window" m
    fi
    wine_exit_status "the $input"
    [ "$EXIT_STATUS" -eq 0 ] || fail "the $input ended /s with $EXIT_STATUS"
done
echo "windows saver: ok"
