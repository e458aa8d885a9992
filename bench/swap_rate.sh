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
# shellcheck source=bench/swap_counting.sh
source "$HERE/swap_counting.sh"

cleanup() {
    if [ -n "$RUN_PID" ]; then
        kill "$RUN_PID" 2>/dev/null || true
        wait "$RUN_PID" 2>/dev/null || true
    fi
    stop_private_xvfb
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

build_swap_counter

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
    count_after_settling "$label" "$RUN_PID" "$XVFB_PID" "$WORK_DIR/out.log"
    kill "$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
    RUN_PID=""
    python3 - "$label" "$COUNTED_SWAPS" "$COUNTED_PROGRAM_TICKS" "$COUNTED_SERVER_TICKS" "$COUNTED_SECONDS" \
        "$TICKS_PER_SECOND" <<'PY'
import sys
label = sys.argv[1]
swapped, cpu, server_cpu = (int(v) for v in sys.argv[2:5])
seconds, ticks = float(sys.argv[5]), int(sys.argv[6])
fps = swapped / seconds
cores = cpu / ticks / seconds
frames = max(1, swapped)
per_frame = 1000.0 * cpu / ticks / frames
server_per_frame = 1000.0 * server_cpu / ticks / frames
# The X server works for the client (a hack that grabs the screen makes it copy the picture), so
# the cost of a frame is the two together.
print(f"{label:<34} {fps:7.1f} fps  {cores:5.2f} cores  {per_frame:7.1f} CPU ms/frame  "
      f"Xvfb {server_cpu / ticks / seconds:4.2f} cores {server_per_frame:6.1f} ms/frame  "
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
