#!/usr/bin/env bash
# The real program on a private Xvfb screen with P held down: its resident memory every half second
# while P is held, then Escape with P still down, timed until the window is gone and until the
# process has ended; every file it wrote is checked with pngcheck. Escape without snapshots is
# timed first, as the measure's own floor.
# usage: bench/snapshot_hold.sh BUILD_DIR [SECONDS] [SCREEN]   (defaults: 30, 1280x720)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS] [SCREEN]}
HOLD_SECONDS=${2:-30}
SCREEN=${3:-1280x720}
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
WORK_DIR=$(mktemp -d)
XVFB_PID=""
PROGRAM_PID=""

# shellcheck source=bench/xvfb.sh
source "$(dirname "$(realpath "$0")")/xvfb.sh"

cleanup() {
    xdotool keyup p 2>/dev/null || true
    if [ -n "$PROGRAM_PID" ]; then
        kill "$PROGRAM_PID" 2>/dev/null || true
    fi
    stop_private_xvfb
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
resident_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$PROGRAM_PID/status" 2>/dev/null || echo 0; }
window() { xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true; }

start_private_xvfb "snapshot hold"

# start_program: the program in the shots directory; sets PROGRAM_PID and id, its window.
start_program() {
    (cd "$WORK_DIR/shots" && exec "$PROGRAM" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
    id=""
    for _ in $(seq 1 100); do
        id=$(window)
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || {
        echo "snapshot hold: no window" >&2
        exit 1
    }
}

# escape_and_time: presses Escape; sets closed_ms and ended_ms, the times until the window is
# gone and until the process has ended, and status.
escape_and_time() {
    local escape
    escape=$(now_ms)
    xdotool key Escape
    while [ -n "$(window)" ]; do sleep 0.02; done
    closed_ms=$(($(now_ms) - escape))
    wait "$PROGRAM_PID" && status=0 || status=$?
    ended_ms=$(($(now_ms) - escape))
    PROGRAM_PID=""
}

mkdir "$WORK_DIR/shots"
start_program
sleep 3
xdotool windowfocus --sync "$id"
escape_and_time
floor_ms=$closed_ms

start_program
sleep 3
xdotool windowfocus --sync "$id"
before=$(resident_mb)
most=$before
samples=""
xdotool keydown p
end=$(($(now_ms) + HOLD_SECONDS * 1000))
while [ "$(now_ms)" -lt "$end" ]; do
    sleep 0.5
    rss=$(resident_mb)
    samples="$samples $rss"
    [ "$rss" -gt "$most" ] && most=$rss
done
written_while_held=$(find "$WORK_DIR/shots" -name 'snap_*.png' | wc -l)
escape_and_time
xdotool keyup p

count=$(find "$WORK_DIR/shots" -name 'snap_*.png' | wc -l)
bad=0
for file in "$WORK_DIR"/shots/snap_*.png; do
    pngcheck -q "$file" >/dev/null || bad=$((bad + 1))
done
others=$(find "$WORK_DIR/shots" -type f ! -name 'snap_*.png' | wc -l)
echo "Snapshot hold, $SCREEN, P held ${HOLD_SECONDS} s (load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo "resident memory, MB: before $before, most while held $most, samples:$samples"
echo "files written while held: $written_while_held; after the end: $count ($bad failing pngcheck, $others other files)"
echo "Escape to window gone: $closed_ms ms (without snapshots: $floor_ms ms); to process end:" \
    "$ended_ms ms; exit status $status"
