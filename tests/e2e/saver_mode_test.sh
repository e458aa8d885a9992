#!/usr/bin/env bash
# "/s", the saver proper: full screen with the pointer hidden, and any input ends it with 0: a key
# (even one the program would otherwise obey), a mouse button, or the pointer moving more than a
# few pixels; a tremor of a pixel or two does not.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480

# start_saver: the saver on the screen, drawing, with the pointer at a known place.
start_saver() {
    xdotool mousemove 320 240
    start_program /s
    window=$(wait_for_window)
    wait_for_picture "$window"
}

ends_with_zero() {
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$1 ended the saver with status $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
}

start_saver
[ "$(geometry "$window")" = "0 0 640 480" ] || fail "the saver is not full screen: $(geometry "$window")"
[ "$(cursor_state)" = hidden ] || fail "the pointer is visible over the saver"
xdotool mousemove 322 241
sleep 2
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "a movement of two pixels ended the saver"
xdotool mousemove 360 240
ends_with_zero "moving the pointer"

start_saver
press "$window" m
ends_with_zero "the M key"
[ -z "$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)" ] || fail "a window is left"

start_saver
press "$window" F1
ends_with_zero "F1"

start_saver
xdotool click 1
ends_with_zero "a mouse button"
echo "saver mode: ok"
