#!/usr/bin/env bash
# On X11 the program draws nothing into a window nobody sees: a settings dialog's preview window
# (--window-id) unmapped, or covered whole by another window, and the program's own window covered
# whole; each shown again, the frames come back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/swap_count_lib.sh"

[ -n "$PROBE" ] || skip "PRISM_X11_PROBE is not set"
start_xvfb 640x480
build_swap_counter

# cover X Y WIDTH HEIGHT: another program's window mapped over that rectangle, on top; sets
# COVER_PID.
cover() {
    "$PROBE" host "$@" >"$WORK_DIR/cover" &
    COVER_PID=$!
    for _ in $(seq 1 50); do
        [ -s "$WORK_DIR/cover" ] && return 0
        sleep 0.1
    done
    fail "the covering window did not appear"
}
uncover() {
    kill "$COVER_PID"
    wait "$COVER_PID" 2>/dev/null || true
}

start_host 100 80 320 240
start_program "${COUNTED_ENV[@]}" --window-id "$HOST"
swaps_resume "the preview, shown"
xdotool windowunmap --sync "$HOST"
swaps_while_unseen "the preview's window unmapped" 6
xdotool windowmap --sync "$HOST"
swaps_resume "the preview's window mapped again"
cover 60 40 400 320
swaps_while_unseen "the preview's window covered whole" 6
uncover
swaps_resume "the preview's window uncovered"
kill "$PROGRAM_PID"
wait_for_exit
kill "$HOST_PID"
HOST_PID=""

rm -f "$WORK_DIR/run/swaps"
start_program "${COUNTED_ENV[@]}"
WINDOW=$(wait_for_window)
swaps_resume "the program on its own, shown"
cover 0 0 640 480
swaps_while_unseen "the program's window covered whole" 6
uncover
swaps_resume "the program's window uncovered"
press "$WINDOW" Escape
wait_for_exit
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended the program with $EXIT_STATUS"
echo "x11 rest: ok"
