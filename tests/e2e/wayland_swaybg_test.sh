#!/usr/bin/env bash
# The program as sway's own background command (swaybg_command), one line in sway's configuration:
# sway starts it with swaybg's arguments over a connection it hands over (WAYLAND_SOCKET), and it
# covers every output, binding no xdg-shell and no seat; when sway ends, so does it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
# The command is the program itself, through a script that keeps what sway started it with and the
# program's protocol log; each output's background, set again after the command, starts it.
cat >"$WORK_DIR/background" <<LAUNCH
#!/bin/sh
cd "$WORK_DIR/run" || exit 1
echo "\$@" >arguments
env >env
echo \$\$ >pid
WAYLAND_DEBUG=1 exec "$WORK_DIR/prismhollow" "\$@" 2>protocol.log
LAUNCH
chmod 755 "$WORK_DIR/background"
start_sway 2 "xwayland disable
swaybg_command $WORK_DIR/background
output * bg $BACKGROUND solid_color"
MONITORS="1280x720+0+0 1280x720+1280+0"
wait_for_outputs_figure "$WORK_DIR/run/shown.png"

echo "sway started it with: $(cat "$WORK_DIR/run/arguments")"
grep -q -- "^-o " "$WORK_DIR/run/arguments" || fail "sway gave no swaybg arguments: $(cat "$WORK_DIR/run/arguments")"
grep -q "^WAYLAND_SOCKET=" "$WORK_DIR/run/env" || fail "sway handed over no connection"
LOG="$WORK_DIR/run/protocol.log"
grep -q 'global([0-9]*, "xdg_wm_base"' "$LOG" || fail "the protocol log shows no globals: $(head -5 "$LOG")"
if grep -E -- '-> wl_registry[@#][0-9]+\.bind\([0-9]+, "(xdg_wm_base|wl_seat)"' "$LOG"; then
    fail "the wallpaper bound xdg-shell or a seat"
fi

# sway ending takes the program with it.
program_gone() { ! kill -0 "$(cat "$WORK_DIR/run/pid")" 2>/dev/null; }
! program_gone || fail "the program does not run"
kill "$HOST_PID"
for _ in $(seq 1 100); do
    program_gone && break
    sleep 0.2
done
program_gone || fail "the program outlived sway"
echo "wayland swaybg: ok"
