#!/usr/bin/env bash
# P pressed at every frame on a 4K screen, where each picture takes the writer longer than a frame,
# leaves the snapshot writer behind. Escape, SIGTERM
# or SIGHUP (a closing terminal or session) right then takes the window away at once and ends the
# program with status 0 once every snapshot asked for is written: one file per press, numbered
# from 1 without a gap, each a valid PNG, no temporary file left.
source "$(dirname "$0")/lib.sh"

PRESSES=20

snapshots() { find "$WORK_DIR" -maxdepth 1 -name 'snap_*.png' | wc -l; }

# check_burst ASKED: snapshots 1 to ASKED of 3840x2160, each complete, and nothing else.
check_burst() {
    local asked=$1 expected name
    expected=$(for n in $(seq 1 "$asked"); do echo "snap_3840_x_2160_$n.png"; done | sort)
    [ "$(cd "$WORK_DIR" && ls -A | grep -v '^\(stdout\|stderr\|xvfb.log\|displayfd\|keys.log\)$' | sort)" = "$expected" ] ||
        fail "P was pressed $asked times, but the directory holds: $(cd "$WORK_DIR" && ls -A | tr '\n' ' ')"
    for name in $expected; do
        pngcheck -q "$WORK_DIR/$name" >/dev/null || fail "$name is not a valid PNG: $(pngcheck "$WORK_DIR/$name")"
    done
    rm -f "$WORK_DIR"/snap_*.png
}

start_xvfb 3840x2160

# How the burst is ended: a key, or a signal as a daemon or a closing terminal sends it.
for ending in "xdotool key Escape" "kill -TERM" "kill -HUP"; do
    start_program
    window=$(wait_for_window)
    wait_for_picture "$window"
    # Each press of P asks for one snapshot: xev counts the presses the window gets.
    xev -id "$window" -event keyboard >"$WORK_DIR/keys.log" 2>&1 &
    xev_pid=$!
    sleep 0.5
    # A press every 50 ms: most frames get one, and each of those frames is a picture of its own
    # to encode (presses within one frame would share one).
    timeout 20 xdotool windowfocus --sync "$window" key --delay 50 --repeat "$PRESSES" p ||
        fail "xdotool could not press P"
    # A moment for the last presses to reach the program before a signal does.
    sleep 0.2
    written=$(snapshots)
    case "$ending" in
    kill*) $ending "$PROGRAM_PID" ;;
    *) $ending ;;
    esac
    for _ in $(seq 1 25); do
        [ -z "$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null)" ] && break
        sleep 0.2
    done
    [ -z "$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null)" ] ||
        fail "the window was still there 5 s after $ending"
    kill "$xev_pid"
    asked=$(grep -A2 '^KeyPress event' "$WORK_DIR/keys.log" | grep -c 'keysym 0x70, p)')
    [ "$asked" -gt 0 ] || fail "the window got no press of P"
    [ "$written" -lt "$asked" ] ||
        fail "the writer kept up ($written of $asked snapshots written before $ending): nothing waited for it"
    # However long the writing takes: the promise is that nothing asked for is lost.
    for _ in $(seq 1 600); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || break
        sleep 0.2
    done
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$ending during a burst ended the program with $EXIT_STATUS"
    check_burst "$asked"
    echo "$ending: $written of $asked snapshots written when it came, all $asked in the end"
done
echo "snapshot bursts: ok"
