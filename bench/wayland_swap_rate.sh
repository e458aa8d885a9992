#!/usr/bin/env bash
# The real program as a screen saver (/s) on a headless sway (wlroots' headless backend, pixman
# renderer) with two 1920x1080 outputs side by side, then on one such output: frames per second
# counted at the buffer swap by the preload bench/swap_counter.c, and the CPU per frame of the
# program and sway together (sway composites each new frame onto its outputs), each run for SECONDS
# after 10 s of settling; then the ratio of the two outputs' CPU per frame to one's. Last the
# wallpaper (--wallpaper) on the two outputs, its CPU per frame beside the saver's.
#
# On several outputs the program shows each frame with one SDL_GL_SwapWindow per output's surface
# (wayland_output_drawing.cpp draws the first output's figure on its surface, copies it to the
# other's and swaps each), so the counter sees one swap per output per frame: the frames are the
# swaps divided by the number of outputs. On one output a frame is one swap.
#
# sway refuses to run as root, so as root it and the program run as nobody, as in the tests. It is
# started without direct scan-out (-D noscanout), as the tests start it, so it composites every frame.
# usage: bench/wayland_swap_rate.sh BUILD_DIR [SECONDS]   (default: 20)
set -euo pipefail

BUILD_DIR=${1:?usage: $0 BUILD_DIR [SECONDS]}
RUN_SECONDS=${2:-20}
SETTLE_SECONDS=10
PROGRAM=$(realpath "$BUILD_DIR/prismhollow")
HERE=$(dirname "$(realpath "$0")")
WORK_DIR=$(mktemp -d)
SESSION_USER=nobody
[ "$(id -u)" -eq 0 ] || SESSION_USER=$(id -un)
USER_HOME=$(mktemp -d)
SWAY_STARTER_PID=""
SWAY_PID=""
RUN_PID=""

# shellcheck source=bench/swap_counting.sh
source "$HERE/swap_counting.sh"

# stop_run: ends the program and waits until it is gone (sway started it, so it is not this
# shell's child to wait for; a process nobody reaps counts as gone).
stop_run() {
    kill "$RUN_PID" 2>/dev/null || true
    for _ in $(seq 1 100); do
        [ "$(awk '{ print $3 }' "/proc/$RUN_PID/stat" 2>/dev/null || echo Z)" != Z ] || break
        sleep 0.1
    done
    RUN_PID=""
}

cleanup() {
    [ -z "$RUN_PID" ] || stop_run
    [ -z "$SWAY_STARTER_PID" ] || stop_sway
    rm -rf "$WORK_DIR" "$USER_HOME"
}
trap cleanup EXIT

for tool in sway swaymsg; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "$tool is missing (tools/install-deps.sh test installs it)" >&2
        exit 1
    }
done
build_swap_counter
# The program, the preload and the files the program writes, where the session's user reaches them.
chmod 755 "$WORK_DIR" "$USER_HOME"
cp "$PROGRAM" "$WORK_DIR/prismhollow"
mkdir -m 777 "$WORK_DIR/run"
printf '%s\n' "xwayland disable" "output HEADLESS-1 mode 1920x1080 position 0 0" \
    "output HEADLESS-2 mode 1920x1080 position 1920 0" >"$USER_HOME/config"
[ "$(id -u)" -ne 0 ] || chown -R "$SESSION_USER" "$USER_HOME"

# as_session_user COMMAND...: runs it as the session's user with the session's environment alone.
as_session_user() {
    local run_as=()
    [ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid="$SESSION_USER" --regid="$(id -g "$SESSION_USER")" --clear-groups)
    "${run_as[@]}" env -i "${SESSION_ENV[@]}" "$@"
}

# start_sway OUTPUTS: a headless sway with OUTPUTS outputs, in a runtime directory of its own; sets
# SWAY_STARTER_PID (the subshell that runs it), SWAY_PID and SESSION_ENV. Each run has a sway of its own because this wlroots' headless backend
# fails to commit an output switched off.
start_sway() {
    local outputs=$1 runtime_dir socket=""
    SESSION_ENV=(HOME="$USER_HOME" PATH=/usr/bin:/bin)
    runtime_dir=$(as_session_user mktemp -d -p "$USER_HOME" "runtime-$outputs.XXXX")
    SESSION_ENV+=(XDG_RUNTIME_DIR="$runtime_dir")
    as_session_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_HEADLESS_OUTPUTS="$outputs" setpriv --pdeathsig TERM sway -D noscanout -c "$USER_HOME/config" \
        >"$WORK_DIR/sway.log" 2>&1 &
    SWAY_STARTER_PID=$!
    for _ in $(seq 1 100); do
        socket=$(find "$runtime_dir" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
        [ -z "$socket" ] || [ ! -S "$runtime_dir/wayland-1" ] || break
        kill -0 "$SWAY_STARTER_PID" 2>/dev/null || {
            echo "sway ended: $(tail -20 "$WORK_DIR/sway.log")" >&2
            exit 1
        }
        sleep 0.2
    done
    if [ -z "$socket" ] || [ ! -S "$runtime_dir/wayland-1" ]; then
        echo "sway did not start: $(tail -20 "$WORK_DIR/sway.log")" >&2
        exit 1
    fi
    SESSION_ENV+=(SWAYSOCK="$socket" WAYLAND_DISPLAY=wayland-1)
    # sway names its socket sway-ipc.UID.PID.sock.
    SWAY_PID=$(basename "$socket" | cut -d. -f3)
}

# stop_sway: ends sway, or the subshell starting it, whose end ends sway too (--pdeathsig).
stop_sway() {
    [ -z "$SWAY_PID" ] || kill "$SWAY_PID" 2>/dev/null || true
    kill "$SWAY_STARTER_PID" 2>/dev/null || true
    wait "$SWAY_STARTER_PID" 2>/dev/null || true
    SWAY_STARTER_PID=""
    SWAY_PID=""
}

# Started by sway (swaymsg exec), the program has the session's environment; the launcher tells its
# process id and replaces itself with the program, so that the id is the program's.
cat >"$WORK_DIR/launch" <<LAUNCH
#!/bin/sh
cd "$WORK_DIR/run" || exit 1
echo \$\$ >pid
export SWAP_COUNT_FILE="$WORK_DIR/swaps" LD_PRELOAD="$WORK_DIR/swap_counter.so"
exec "$WORK_DIR/prismhollow" "\$@" >out.log 2>&1
LAUNCH
chmod 755 "$WORK_DIR/launch"

# active_outputs: how many outputs sway shows something on.
active_outputs() {
    as_session_user swaymsg -t get_outputs -r | python3 -c '
import json, sys
print(sum(1 for output in json.load(sys.stdin) if output["active"]))'
}

# program_surfaces: how many of the program's full-screen surfaces sway's tree holds.
program_surfaces() {
    as_session_user swaymsg -t get_tree -r | python3 -c '
import json, sys
def count(node):
    own = node.get("app_id") == "prismhollow" and node["fullscreen_mode"] != 0
    return own + sum(count(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
print(count(json.load(sys.stdin)))'
}

# measure OUTPUTS [FORM]: the program in FORM (/s, the saver, unless given) on a sway of OUTPUTS
# outputs; appends the counts to $WORK_DIR/counts. The wallpaper shows each frame with one buffer
# swap per output as the saver does, on surfaces of the background layer, which sway's tree does
# not hold.
measure() {
    local outputs=$1 form=${2:-/s}
    local label="$outputs output(s) $form"
    start_sway "$outputs"
    [ "$(active_outputs)" = "$outputs" ] || {
        echo "$label: sway has $(active_outputs) active outputs" >&2
        exit 1
    }
    rm -f "$WORK_DIR/swaps" "$WORK_DIR/run/pid"
    # The program writes its count as the session's user.
    install -m 666 /dev/null "$WORK_DIR/swaps"
    as_session_user swaymsg -q exec "$WORK_DIR/launch $form"
    for _ in $(seq 1 100); do
        [ ! -s "$WORK_DIR/run/pid" ] || break
        sleep 0.2
    done
    RUN_PID=$(cat "$WORK_DIR/run/pid" 2>/dev/null || true)
    [ -n "$RUN_PID" ] || {
        echo "$label: sway did not start the program" >&2
        exit 1
    }
    count_after_settling "$label" "$RUN_PID" "$SWAY_PID" "$WORK_DIR/run/out.log"
    # Counted frames hold only if the program drew on every output with a surface of its own.
    local surfaces
    surfaces=$(program_surfaces)
    stop_run
    stop_sway
    [ "$form" != /s ] || [ "$surfaces" = "$outputs" ] || {
        echo "$label: the program had $surfaces full-screen surfaces" >&2
        exit 1
    }
    echo "$form $outputs $COUNTED_SWAPS $COUNTED_PROGRAM_TICKS $COUNTED_SERVER_TICKS $COUNTED_SECONDS" \
        "$TICKS_PER_SECOND $(cut -d' ' -f1 /proc/loadavg)" >>"$WORK_DIR/counts"
}

echo "/s on a headless sway (pixman), ${RUN_SECONDS} s after ${SETTLE_SECONDS} s; load avg $(cut -d' ' -f1-3 /proc/loadavg)"
measure 2
measure 1
measure 2 --wallpaper
python3 - "$WORK_DIR/counts" <<'PY'
import sys
runs = {}
for line in open(sys.argv[1]):
    form, outputs, swapped, cpu, sway_cpu, seconds, ticks, load = line.split()
    outputs, swapped, ticks = int(outputs), int(swapped), int(ticks)
    frames = swapped / outputs
    per_frame = 1000.0 / ticks / max(1.0, frames)
    program, sway = int(cpu) * per_frame, int(sway_cpu) * per_frame
    runs[(form, outputs)] = (frames / float(seconds), program, sway, load)
    print(f"{outputs} output(s) {form}: {swapped} swaps, {frames:.0f} frames  program {program:6.1f}  "
          f"sway {sway:6.1f}  together {program + sway:6.1f} CPU ms/frame")
(two_fps, two_program, two_sway, two_load), (one_fps, one_program, one_sway, one_load) = runs[("/s", 2)], runs[("/s", 1)]
wall_fps, wall_program, wall_sway, wall_load = runs[("--wallpaper", 2)]
print()
print("two 1920x1080: fps  together   one 1920x1080: fps  together   ratio   load")
print(f"{two_fps:19.1f} {two_program + two_sway:9.1f} {one_fps:19.1f} {one_program + one_sway:9.1f}   "
      f"{(two_program + two_sway) / (one_program + one_sway):5.2f}   {two_load} / {one_load}")
print()
print("two 1920x1080, program's CPU ms/frame:   /s   --wallpaper   ratio   fps /s, --wallpaper   load")
print(f"{two_program:44.1f} {wall_program:13.1f} {wall_program / two_program:7.2f}   {two_fps:8.1f} {wall_fps:6.1f}   "
      f"{two_load} / {wall_load}")
PY
echo "load avg at end $(cut -d' ' -f1-3 /proc/loadavg)"
