#!/usr/bin/env bash
# What the program draws while nobody can see it, and how soon it draws again once they can: the
# real program's buffer swaps (counted at the swap by the preload bench/swap_counter.c) and its CPU
# (utime + stime from /proc, as a share of one core), for each case shown and unseen:
#   - headless sway (pixman), 1280x720 outputs: the program on its own, its workspace hidden;
#     /s over two outputs, one output's workspace hidden, then both;
#   - Xvfb 640x480: the program drawing into another program's window (--window-id, as a settings
#     dialog's preview), that window unmapped, then covered whole by another window; the program
#     on its own covered whole;
#   - the chosen frame rate: --window-id with --fps 5, 30, 60 and 144.
# Each shown case is counted for SHOWN seconds and each unseen one for UNSEEN seconds, after 1 s
# for what was under way; "back" is how long after the picture could be seen again the program
# had swapped 5 more buffers.
# usage: bench/rest_swap_rate.sh BUILD_DIR [SHOWN_SECONDS [UNSEEN_SECONDS]]   (default: 5 and 10)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SHOWN_SECONDS [UNSEEN_SECONDS]]}
SHOWN=${2:-5}
UNSEEN=${3:-10}
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
PROBE=$(realpath "$BUILD_DIR/tests/x11_probe" 2>/dev/null || realpath "$BUILD_DIR/x11_probe")
HERE=$(dirname "$(realpath "$0")")
WORK_DIR=$(mktemp -d)
USER_HOME=$(mktemp -d)
SESSION_USER=nobody
[ "$(id -u)" -eq 0 ] || SESSION_USER=$(id -un)
SWAY_STARTER_PID="" SWAY_PID="" RUN_PID="" HOST_PID="" COVER_PID="" XVFB_PID=""
SCREEN=640x480

# shellcheck source=bench/swap_counting.sh
source "$HERE/swap_counting.sh"
# shellcheck source=bench/xvfb.sh
source "$HERE/xvfb.sh"

stop_pid() {
    [ -z "$1" ] || kill "$1" 2>/dev/null || true
    for _ in $(seq 1 100); do
        [ -n "$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || echo Z)" != Z ] || break
        sleep 0.1
    done
}
cleanup() {
    stop_pid "$RUN_PID"
    stop_pid "$HOST_PID"
    stop_pid "$COVER_PID"
    [ -z "$SWAY_PID" ] || kill "$SWAY_PID" 2>/dev/null || true
    [ -z "$SWAY_STARTER_PID" ] || kill "$SWAY_STARTER_PID" 2>/dev/null || true
    stop_private_xvfb
    rm -rf "$WORK_DIR" "$USER_HOME"
}
trap cleanup EXIT

# row LABEL SECONDS: counts the program's swaps and CPU over SECONDS and prints the row.
row() {
    local label=$1 seconds=$2 swaps0 cpu0 swaps1 cpu1 start end
    sleep 1
    swaps0=$(swaps) cpu0=$(cpu_ticks "$RUN_PID") start=$(date +%s.%N)
    sleep "$seconds"
    swaps1=$(swaps) cpu1=$(cpu_ticks "$RUN_PID") end=$(date +%s.%N)
    awk -v label="$label" -v swaps=$((swaps1 - swaps0)) -v cpu=$((cpu1 - cpu0)) -v ticks="$(getconf CLK_TCK)" \
        -v start="$start" -v end="$end" 'BEGIN {
            wall = end - start
            printf "%-58s %6d swaps in %5.1f s  %6.1f a second  %5.1f %% of a core\n", label, swaps, wall,
                swaps / wall, 100 * cpu / ticks / wall }'
}

# back LABEL: how long until the program has swapped 5 more buffers.
back() {
    local from start
    from=$(swaps) start=$(date +%s.%N)
    for _ in $(seq 1 300); do
        [ "$(swaps)" -lt $((from + 5)) ] || break
        sleep 0.05
    done
    awk -v label="$1" -v start="$start" -v end="$(date +%s.%N)" 'BEGIN {
        printf "%-58s 5 swaps again after %.2f s\n", label, end - start }'
}

build_swap_counter
chmod 755 "$WORK_DIR" "$USER_HOME" "$WORK_DIR/swap_counter.so"
cp "$PROGRAM" "$WORK_DIR/prismhollow"
mkdir -m 777 "$WORK_DIR/run"
install -m 666 /dev/null "$WORK_DIR/swaps"
export SWAP_COUNT_FILE="$WORK_DIR/swaps"

# ---- Wayland: headless sway -------------------------------------------------------------------
as_session_user() {
    local run_as=()
    [ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid="$SESSION_USER" --regid="$(id -g "$SESSION_USER")" --clear-groups)
    "${run_as[@]}" env -i "${SESSION_ENV[@]}" "$@"
}
printf '%s\n' "xwayland disable" "mouse_warping none" "output HEADLESS-1 mode 1280x720 position 0 0" \
    "output HEADLESS-2 mode 1280x720 position 1280 0" >"$USER_HOME/config"
[ "$(id -u)" -ne 0 ] || chown -R "$SESSION_USER" "$USER_HOME"
runtime_dir="$USER_HOME/runtime"
SESSION_ENV=(HOME="$USER_HOME" XDG_RUNTIME_DIR="$runtime_dir" PATH=/usr/bin:/bin)
as_session_user mkdir -m 700 "$runtime_dir"
as_session_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=2 \
    setpriv --pdeathsig TERM sway -D noscanout -c "$USER_HOME/config" >"$WORK_DIR/sway.log" 2>&1 &
SWAY_STARTER_PID=$!
socket=""
for _ in $(seq 1 100); do
    socket=$(find "$runtime_dir" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
    [ -z "$socket" ] || [ ! -S "$runtime_dir/wayland-1" ] || break
    sleep 0.2
done
[ -n "$socket" ] || { echo "sway did not start: $(tail -5 "$WORK_DIR/sway.log")" >&2; exit 1; }
SESSION_ENV+=(SWAYSOCK="$socket" WAYLAND_DISPLAY=wayland-1)
SWAY_PID=$(basename "$socket" | cut -d. -f3)
cat >"$WORK_DIR/launch" <<LAUNCH
#!/bin/sh
cd "$WORK_DIR/run" || exit 1
echo \$\$ >pid
export SWAP_COUNT_FILE="$WORK_DIR/swaps" LD_PRELOAD="$WORK_DIR/swap_counter.so"
exec "$WORK_DIR/prismhollow" "\$@" >out.log 2>&1
LAUNCH
chmod 755 "$WORK_DIR/launch"
sway_run() {
    rm -f "$WORK_DIR/run/pid"
    as_session_user swaymsg -q exec "$WORK_DIR/launch $*"
    for _ in $(seq 1 100); do
        [ ! -s "$WORK_DIR/run/pid" ] || break
        sleep 0.2
    done
    RUN_PID=$(cat "$WORK_DIR/run/pid")
    sleep 3
}
swaycmd() { as_session_user swaymsg -q "$@"; }

echo "rest_swap_rate.sh: load avg $(cut -d' ' -f1-3 /proc/loadavg)"
sway_run /s
row "sway: /s over two outputs, shown (a swap per output)" "$SHOWN"
swaycmd "focus output HEADLESS-2; workspace 7"
row "sway: /s, the second output's workspace hidden" "$UNSEEN"
swaycmd "focus output HEADLESS-1; workspace 6"
row "sway: /s, both outputs' workspaces hidden" "$UNSEEN"
swaycmd "workspace 1; focus output HEADLESS-2; workspace 2; focus output HEADLESS-1"
back "sway: /s, both shown again"
row "sway: /s, both shown again" "$SHOWN"
stop_pid "$RUN_PID"
sway_run
row "sway: the program on its own, shown" "$SHOWN"
swaycmd workspace 5
row "sway: the same, its workspace hidden" "$UNSEEN"
swaycmd workspace 1
back "sway: the same, shown again"
row "sway: the same, shown again" "$SHOWN"
stop_pid "$RUN_PID"

kill "$SWAY_PID" 2>/dev/null || true
SWAY_PID=""

# ---- X11: Xvfb ---------------------------------------------------------------------------------
start_private_xvfb "Xvfb"
export LD_PRELOAD="$WORK_DIR/swap_counter.so"
window() {
    "$PROBE" host "$@" >"$WORK_DIR/window" &
    local pid=$!
    for _ in $(seq 1 50); do
        [ -s "$WORK_DIR/window" ] && break
        sleep 0.1
    done
    echo "$pid $(cat "$WORK_DIR/window")"
}
x11_run() {
    "$PROGRAM" "$@" >"$WORK_DIR/x11.log" 2>&1 &
    RUN_PID=$!
    sleep 3
}
read -r HOST_PID HOST < <(LD_PRELOAD="" window 100 80 320 240)
x11_run --window-id "$HOST"
row "Xvfb: --window-id, shown" "$SHOWN"
LD_PRELOAD="" xdotool windowunmap --sync "$HOST"
row "Xvfb: the same, that window unmapped" "$UNSEEN"
LD_PRELOAD="" xdotool windowmap --sync "$HOST"
back "Xvfb: the same, mapped again"
read -r COVER_PID _ < <(LD_PRELOAD="" window 0 0 640 480)
row "Xvfb: the same, covered whole by another window" "$UNSEEN"
stop_pid "$COVER_PID"
back "Xvfb: the same, uncovered"
stop_pid "$RUN_PID"
for rate in 5 30 60 144; do
    x11_run --window-id "$HOST" --fps "$rate"
    row "Xvfb: --window-id --fps $rate" "$SHOWN"
    stop_pid "$RUN_PID"
done
stop_pid "$HOST_PID"
x11_run
row "Xvfb: the program on its own, shown" "$SHOWN"
read -r COVER_PID _ < <(LD_PRELOAD="" window 0 0 640 480)
row "Xvfb: the same, covered whole by another window" "$UNSEEN"
stop_pid "$COVER_PID"
back "Xvfb: the same, uncovered"
stop_pid "$RUN_PID"
echo "load avg at end $(cut -d' ' -f1-3 /proc/loadavg)"
