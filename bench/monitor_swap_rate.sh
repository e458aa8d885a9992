#!/usr/bin/env bash
# The real program as a screen saver (/s) on Xorg's dummy driver with two 1920x1080 monitors side
# by side, then with the second switched off: frames per second counted at the buffer swap by the
# preload bench/swap_counter.c, and the CPU per frame of the program and the X server together
# (the server copies each swapped frame to its screen), each run for SECONDS after 10 s of settling.
# usage: bench/monitor_swap_rate.sh BUILD_DIR [SECONDS]   (default: 20)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS]}
RUN_SECONDS=${2:-20}
SETTLE_SECONDS=10
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
HERE=$(dirname "$(realpath "$0")")
WORK_DIR=$(mktemp -d)
XORG_PID=""
RUN_PID=""

cleanup() {
    if [ -n "$RUN_PID" ]; then
        kill "$RUN_PID" 2>/dev/null || true
        wait "$RUN_PID" 2>/dev/null || true
    fi
    if [ -n "$XORG_PID" ]; then
        kill "$XORG_PID" 2>/dev/null || true
        wait "$XORG_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

[ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "the Xorg dummy driver is missing (tools/install-deps.sh test installs it)" >&2
    exit 1
}
# shellcheck source=bench/swap_counting.sh
source "$HERE/swap_counting.sh"
build_swap_counter

# The dummy driver's server of the tests, with room for two full-HD monitors.
cp "$HERE/../tests/tools/xorg-dummy.conf" "$WORK_DIR/xorg.conf"
mkfifo "$WORK_DIR/displayfd"
SERVER=/usr/lib/xorg/Xorg
[ -x "$SERVER" ] || SERVER=Xorg
setpriv --pdeathsig TERM "$SERVER" -displayfd 3 -config "$WORK_DIR/xorg.conf" -logfile "$WORK_DIR/xorg.log" \
    -noreset -nolisten tcp -novtswitch -sharevts 3>"$WORK_DIR/displayfd" >"$WORK_DIR/xorg.out" 2>&1 &
XORG_PID=$!
read -r -t 30 NUMBER <"$WORK_DIR/displayfd" || {
    echo "Xorg did not start: $(tail -20 "$WORK_DIR/xorg.out")" >&2
    exit 1
}
export DISPLAY=":$NUMBER"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# measure LABEL: the program as a saver on the screen as it is laid out now.
measure() {
    local label=$1
    rm -f "$WORK_DIR/swaps"
    SWAP_COUNT_FILE="$WORK_DIR/swaps" LD_PRELOAD="$WORK_DIR/swap_counter.so" "$PROGRAM" /s >"$WORK_DIR/out.log" 2>&1 &
    RUN_PID=$!
    count_after_settling "$label" "$RUN_PID" "$XORG_PID" "$WORK_DIR/out.log"
    kill "$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
    RUN_PID=""
    python3 - "$label" "$COUNTED_SWAPS" "$COUNTED_PROGRAM_TICKS" "$COUNTED_SERVER_TICKS" "$COUNTED_SECONDS" \
        "$TICKS_PER_SECOND" <<'PY'
import sys
label = sys.argv[1]
swapped, cpu, server_cpu = (int(v) for v in sys.argv[2:5])
seconds, ticks = float(sys.argv[5]), int(sys.argv[6])
frames = max(1, swapped)
program = 1000.0 * cpu / ticks / frames
server = 1000.0 * server_cpu / ticks / frames
print(f"{label:<28} {swapped / seconds:6.1f} fps  program {program:6.1f}  Xorg {server:6.1f}  "
      f"together {program + server:6.1f} CPU ms/frame")
PY
}

echo "/s on Xorg's dummy driver, ${RUN_SECONDS} s after ${SETTLE_SECONDS} s; load avg $(cut -d' ' -f1-3 /proc/loadavg)"
xrandr --addmode DUMMY0 1920x1080 2>/dev/null || true
xrandr --addmode DUMMY1 1920x1080 2>/dev/null || true
xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary --output DUMMY1 --mode 1920x1080 --pos 1920x0
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || {
    echo "not two monitors: $(xrandr --listmonitors)" >&2
    exit 1
}
measure "two 1920x1080 monitors"
xrandr --output DUMMY1 --off --fb 1920x1080
measure "one 1920x1080 monitor"
echo "load avg at end $(cut -d' ' -f1-3 /proc/loadavg)"
