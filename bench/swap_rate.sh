#!/usr/bin/env bash
# The real program full screen on a private Xvfb screen beside xscreensaver's gleidescope hack run
# the same way (drawing on the screen's root window), each alone, at each of a list of screen
# sizes: frames per second counted at the buffer swap by a small preload (bench/swap_counter.c),
# and the CPU each process and the X server use, from /proc/PID/stat. At each size the program is
# measured with 10 wedges (key 1) and with 24 (key 8), glow and mirrors on as it starts, and the
# peer after it, first with the rasteriser's default threads and then with one
# (LP_NUM_THREADS=1), so that a change in the machine's load falls on both programs alike. Each is
# run for SECONDS after SETTLE_SECONDS (default 10) of settling. The table at the end gives CPU per
# frame of each program and the X server together, and the program's ratio to the peer's.
# usage: bench/swap_rate.sh BUILD_DIR [SECONDS] [SCREEN...]   (defaults: 20, 1920x1080)
#        WEDGE_KEYS="1" bench/swap_rate.sh ...   measures 10 wedges only
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS] [SCREEN...]}
RUN_SECONDS=${2:-20}
shift $(($# < 2 ? $# : 2))
SCREENS=("$@")
if [ ${#SCREENS[@]} -eq 0 ]; then
    SCREENS=(1920x1080)
fi
SETTLE_SECONDS=${SETTLE_SECONDS:-10}
read -r -a KEYS <<<"${WEDGE_KEYS:-1 8}"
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
# window unless it is "-", lets it settle, then counts. Adds a line "LABEL FPS MS_PER_FRAME" (the
# process and the X server together) to $WORK_DIR/rows and prints the details.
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
        "$TICKS_PER_SECOND" "$WORK_DIR/rows" <<'PY'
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
print(f"{label:<44} {fps:7.1f} fps  {cores:5.2f} cores  {per_frame:7.1f} CPU ms/frame  "
      f"Xvfb {server_cpu / ticks / seconds:4.2f} cores {server_per_frame:6.1f} ms/frame  "
      f"together {per_frame + server_per_frame:7.1f} ms/frame")
with open(sys.argv[7], "a") as rows:
    rows.write(f"{label.replace(' ', '_')} {fps:.1f} {per_frame + server_per_frame:.2f}\n")
PY
}

# measure_threads SCREEN THREADS: the program at each wedge key and the peer, with the
# rasteriser's default threads ("default") or LP_NUM_THREADS=THREADS.
measure_threads() {
    local screen=$1 threads=$2 key
    local environment=()
    if [ "$threads" != default ]; then
        environment=(env LP_NUM_THREADS="$threads")
    fi
    for key in "${KEYS[@]}"; do
        measure "$screen $threads prismhollow key $key" "$key" "${environment[@]}" "$PROGRAM"
    done
    if [ -x "$PEER" ]; then
        measure "$screen $threads gleidescope -root" - "${environment[@]}" "$PEER" -root
    fi
}

echo "load avg at start $(cut -d' ' -f1-3 /proc/loadavg)"
for SCREEN in "${SCREENS[@]}"; do
    start_private_xvfb "swap rate"
    echo "screen $SCREEN on Xvfb, ${RUN_SECONDS} s after ${SETTLE_SECONDS} s; load avg $(cut -d' ' -f1-3 /proc/loadavg)"
    measure_threads "$SCREEN" default
    measure_threads "$SCREEN" 1
    stop_private_xvfb
    XVFB_PID=""
    rm -f "$WORK_DIR/displayfd"
done
echo "load avg at end $(cut -d' ' -f1-3 /proc/loadavg)"
[ -x "$PEER" ] || echo "gleidescope: $PEER not installed (Debian package xscreensaver-gl)"

# The table: CPU ms per frame (program and X server) of each program, ratio to the peer, and
# the program's default-threads cost over its one-thread cost.
python3 - "$WORK_DIR/rows" "${KEYS[@]}" <<'PY'
import sys
rows = {}
with open(sys.argv[1]) as f:
    for line in f:
        label, fps, ms = line.split()
        rows[label] = (float(fps), float(ms))
keys = sys.argv[2:]
screens = []
for label in rows:
    screen = label.split("_")[0]
    if screen not in screens:
        screens.append(screen)
print()
print(f"{'screen':<10} {'threads':<8}" + "".join(f" {'key ' + k + ' fps/ms':>17}" for k in keys)
      + f" {'gleidescope fps/ms':>19} {'ratio':>13} {'default/1':>11}")
for screen in screens:
    for threads in ("default", "1"):
        peer = rows.get(f"{screen}_{threads}_gleidescope_-root")
        line = f"{screen:<10} {threads:<8}"
        ratios, growth = [], []
        for k in keys:
            own = rows.get(f"{screen}_{threads}_prismhollow_key_{k}")
            line += f" {own[0]:7.1f} {own[1]:8.2f}" if own else f" {'-':>17}"
            if own and peer:
                ratios.append(f"{own[1] / peer[1]:.2f}")
            one = rows.get(f"{screen}_1_prismhollow_key_{k}")
            if own and one and threads == "default":
                growth.append(f"{own[1] / one[1]:.2f}")
        line += f" {peer[0]:7.1f} {peer[1]:10.2f}" if peer else f" {'-':>19}"
        line += f" {' / '.join(ratios):>13} {' / '.join(growth):>11}"
        print(line)
PY
