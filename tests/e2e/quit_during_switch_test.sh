#!/usr/bin/env bash
# A termination request that arrives while F1 rebuilds the window still ends the program with
# status 0: SIGTERM sent at several moments after the F1 press, from at once to after the rebuild.
source "$(dirname "$0")/lib.sh"

start_xvfb 800x600
for delay in 0 0.05 0.1 0.2 0.3 0.5 0.8; do
    start_program
    window=$(wait_for_window)
    wait_for_picture "$window"
    press "$window" F1
    sleep "$delay"
    kill -TERM "$PROGRAM_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "SIGTERM $delay s after F1 ended the program with status $EXIT_STATUS"
done
echo "quit during switch: ok"
