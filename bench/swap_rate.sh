#!/usr/bin/env bash
# The real program full screen on a private Xvfb screen beside xscreensaver's gleidescope hack run
# the same way (drawing on the screen's root window), each alone: frames per second counted at the
# buffer swap by a small preload (bench/swap_counter.c), and the cores each keeps busy, from
# /proc/PID/stat. The program is measured with 10 wedges (key 1) and with 24 (key 8), each run for
# SECONDS after 10 s of settling; glow and mirrors are on, as the program starts.
# usage: bench/swap_rate.sh BUILD_DIR [SECONDS] [SCREEN]   (defaults: 20, 1920x1080)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS] [SCREEN]}
RUN_SECONDS=${2:-20}
SCREEN=${3:-1920x1080}
SETTLE_SECONDS=10
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
PEER=/usr/libexec/xscreensaver/gleidescope
HERE=$(dirname "$(realpath "$0")")
WORK_DIR=$(mktemp -d)
XVFB_PID=""
RUN_PID=""

# shellcheck source=bench/xvfb.sh
source "$HERE/xvfb.sh"

cleanup() {
    if [ -n "$RUN_PID" ]; then
        kill "$RUN_PID" 2>/dev/null || true
        wait "$RUN_PID" 2>/dev/null || true
    fi
    stop_private_xvfb
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

cc -shared -fPIC -O2 -o "$WORK_DIR/swap_counter.so" "$HERE/swap_counter.c" -ldl

swaps() {
    local count
    count=$(cat "$WORK_DIR/swaps" 2>/dev/null || true)
    echo "${count:-0}" | tr -d ' '
}

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# measure LABEL KEY COMMAND...: starts the command with the preload, presses KEY in the program's
# window unless it is "-", lets it settle, then counts.
measure() {
    local label=$1 key=$2
    shift 2
    rm -f "$WORK_DIR/swaps"
    SWAP_COUNT_FILE="$WORK_DIR/swaps" LD_PRELOAD="$WORK_DIR/swap_counter.so" "$@" >"$WORK_DIR/out.log" 2>&1 &
    RUN_PID=$!
    if [ "$key" != "-" ]; then
        local window
        window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Prismhollow$' | head -n 1)
        xdotool windowfocus --sync "$window"
        xdotool key "$key"
    fi
    sleep "$SETTLE_SECONDS"
    if ! kill -0 "$RUN_PID" 2>/dev/null; then
        echo "$label: ended before it was measured: $(cat "$WORK_DIR/out.log")" >&2
        exit 1
    fi
    local ticks swaps0 cpu0 xcpu0 start swaps1 cpu1 xcpu1 end
    ticks=$(getconf CLK_TCK)
    swaps0=$(swaps) cpu0=$(cpu_ticks "$RUN_PID") xcpu0=$(cpu_ticks "$XVFB_PID") start=$(date +%s.%N)
    sleep "$RUN_SECONDS"
    swaps1=$(swaps) cpu1=$(cpu_ticks "$RUN_PID") xcpu1=$(cpu_ticks "$XVFB_PID") end=$(date +%s.%N)
    kill "$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
    RUN_PID=""
    python3 - "$label" "$swaps0" "$swaps1" "$cpu0" "$cpu1" "$xcpu0" "$xcpu1" "$start" "$end" "$ticks" <<'PY'
import sys
label = sys.argv[1]
s0, s1, c0, c1, x0, x1 = (int(v) for v in sys.argv[2:8])
start, end, ticks = float(sys.argv[8]), float(sys.argv[9]), int(sys.argv[10])
seconds = end - start
fps = (s1 - s0) / seconds
cores = (c1 - c0) / ticks / seconds
frames = max(1, s1 - s0)
per_frame = 1000.0 * (c1 - c0) / ticks / frames
server_per_frame = 1000.0 * (x1 - x0) / ticks / frames
# The X server works for the client (a hack that grabs the screen makes it copy the picture), so
# the cost of a frame is the two together.
print(f"{label:<34} {fps:7.1f} fps  {cores:5.2f} cores  {per_frame:7.1f} CPU ms/frame  "
      f"Xvfb {(x1 - x0) / ticks / seconds:4.2f} cores {server_per_frame:6.1f} ms/frame  "
      f"together {per_frame + server_per_frame:7.1f} ms/frame")
PY
}

start_private_xvfb "swap rate"
echo "screen $SCREEN on Xvfb, ${RUN_SECONDS} s after ${SETTLE_SECONDS} s; load avg $(cut -d' ' -f1-3 /proc/loadavg)"
measure "prismhollow, key 1 (10 wedges)" 1 "$PROGRAM"
measure "prismhollow, key 8 (24 wedges)" 8 "$PROGRAM"
if [ -x "$PEER" ]; then
    measure "gleidescope -root (defaults)" - "$PEER" -root
else
    echo "gleidescope: $PEER not installed (Debian package xscreensaver-gl)"
fi
echo "load avg at end $(cut -d' ' -f1-3 /proc/loadavg)"
