#!/usr/bin/env bash
# X's own screen saver, set to start after a minute of idleness, never starts while the program
# runs, and does start once it has ended.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480 -s 1

start_program
window=$(wait_for_window)
for _ in $(seq 1 15); do
    sleep 5
    state=$(xssstate -s)
    [ "$state" != on ] || fail "the screen saver started while the program ran"
done
press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the program did not end cleanly"

for _ in $(seq 1 45); do
    [ "$(xssstate -s)" = on ] && { echo "screen saver: ok"; exit 0; }
    sleep 2
done
fail "the screen saver did not start without the program (state $(xssstate -s))"
