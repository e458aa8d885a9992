#!/usr/bin/env bash
# Closing the window as a window manager does (WM_DELETE_WINDOW) quits like Escape, in both modes.
source "$(dirname "$0")/lib.sh"

start_xvfb 1024x768
start_program
window=$(wait_for_window)
"$PROBE" close "$window"
wait_for_exit
status=$EXIT_STATUS
[ "$status" -eq 0 ] || fail "closing in full screen ended with status $status"

start_program
window=$(wait_for_window)
press "$window" F1
windowed=$(wait_for_window_change "$window")
"$PROBE" close "$windowed"
wait_for_exit
status=$EXIT_STATUS
[ "$status" -eq 0 ] || fail "closing the window ended with status $status"
echo "close: ok"
