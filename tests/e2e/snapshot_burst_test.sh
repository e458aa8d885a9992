#!/usr/bin/env bash
# P held down takes a snapshot at every key repeat; Escape, SIGTERM or SIGHUP (a closing terminal
# or session) in the middle of the burst ends the program with status 0 once every snapshot asked
# for is written: consecutive numbers, every file a valid PNG, no temporary file left.
source "$(dirname "$0")/lib.sh"

# hold_p_then WINDOW COMMAND...: holds P for two seconds, runs COMMAND with P still down.
hold_p_then() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool keydown p
    sleep 2
    "$@"
    xdotool keyup p 2>/dev/null || true
}

# check_burst: snapshots 1 to N of 640x480, N at least 3, each complete, and nothing else.
check_burst() {
    local count expected name
    count=$(find "$WORK_DIR" -maxdepth 1 -name 'snap_*.png' | wc -l)
    [ "$count" -ge 3 ] || fail "holding P wrote $count snapshots"
    expected=$(for n in $(seq 1 "$count"); do echo "snap_640_x_480_$n.png"; done | sort)
    [ "$(cd "$WORK_DIR" && ls -A | grep -v '^\(stdout\|stderr\|xvfb.log\|displayfd\)$' | sort)" = "$expected" ] ||
        fail "not snapshots 1 to $count alone: $(ls -A "$WORK_DIR")"
    for name in $expected; do
        pngcheck -q "$WORK_DIR/$name" >/dev/null || fail "$name is not a valid PNG: $(pngcheck "$WORK_DIR/$name")"
    done
    echo "$count snapshots, all valid"
    rm -f "$WORK_DIR"/snap_*.png
}

start_xvfb 640x480

# How the burst is ended: a key, or a signal as a daemon or a closing terminal sends it.
for ending in "xdotool key Escape" "kill -TERM" "kill -HUP"; do
    start_program
    window=$(wait_for_window)
    wait_for_picture "$window"
    case "$ending" in
    kill*) hold_p_then "$window" $ending "$PROGRAM_PID" ;;
    *) hold_p_then "$window" $ending ;;
    esac
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$ending during a burst ended the program with $EXIT_STATUS"
    check_burst
done
echo "snapshot bursts: ok"
