#!/usr/bin/env bash
# The program on its own covers the main monitor wherever it lies on the desktop, here right of the
# other one: full screen over it, F1's window at its top left, and full screen over it again.
# Xorg's dummy driver with a 1024x768 monitor at 0,0 and the 1280x720 primary at 1024,0.
source "$(dirname "$0")/lib.sh"

start_xorg_monitors left
start_program
window=$(wait_for_window)
wait_for_picture "$window"
[ "$(geometry "$window")" = "1024 0 1280 720" ] ||
    fail "full screen covers $(geometry "$window"), not the primary monitor at 1024,0"

press "$window" F1
windowed=$(wait_for_window_change "$window")
[ "$(geometry "$windowed")" = "1024 0 1272 656" ] ||
    fail "F1's window is at $(geometry "$windowed"), not at the primary monitor's top left"

press "$windowed" F1
full=$(wait_for_window_change "$windowed")
[ "$(geometry "$full")" = "1024 0 1280 720" ] || fail "full screen again covers $(geometry "$full")"

press "$full" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the program with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
echo "main monitor on the right: ok"
