#!/usr/bin/env bash
# X's own screen saver, set to start after a minute of idleness, never starts while the program
# runs, and does start once it has ended. Each look at the state is a new X client, which Xvfb
# counts as activity, so the state is read only once per phase, after more than a minute.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480 -s 1

start_program
window=$(wait_for_window)
sleep 75
[ "$(xssstate -s)" != on ] || fail "the screen saver started while the program ran"
press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the program did not end cleanly"

sleep 75
[ "$(xssstate -s)" = on ] || fail "the screen saver did not start without the program (state $(xssstate -s))"
echo "screen saver: ok"
