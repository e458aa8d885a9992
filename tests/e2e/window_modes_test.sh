#!/usr/bin/env bash
# Full screen over the whole desktop with the cursor hidden; F1 gives a window slightly smaller than
# the desktop with the cursor shown; F1 again is full screen; Escape ends the program with 0.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x720
start_program
window=$(wait_for_window)
sleep 1
[ "$(geometry "$window")" = "0 0 1280 720" ] || fail "full screen geometry: $(geometry "$window")"
cursor_becomes hidden || fail "the cursor shows in full screen"

press "$window" F1
windowed=$(wait_for_window_change "$window")
[ "$(geometry "$windowed")" = "0 0 1272 656" ] || fail "windowed geometry: $(geometry "$windowed")"
cursor_becomes visible || fail "the cursor is hidden in a window"

press "$windowed" F1
full=$(wait_for_window_change "$windowed")
[ "$(geometry "$full")" = "0 0 1280 720" ] || fail "full screen again: $(geometry "$full")"
cursor_becomes hidden || fail "the cursor shows in full screen again"

press "$full" Escape
wait_for_exit
status=$EXIT_STATUS
[ "$status" -eq 0 ] || fail "Escape ended the program with status $status: $(cat "$WORK_DIR/stderr")"
echo "window modes: ok"
