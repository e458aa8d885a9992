#!/usr/bin/env bash
# The wallpaper on an X11 desktop without a window manager: drawn on the root window, a figure on
# each of two monitors, behind another program's window, which gets the keys typed; SIGTERM ends
# it with 0.
source "$(dirname "$0")/lib.sh"

command -v xev >/dev/null 2>&1 || skip "xev is missing (tools/install-deps.sh test installs x11-utils)"
start_xorg_monitors right
# Another program's window on the first monitor's top left, its key presses logged, there
# before the wallpaper.
stdbuf -oL xev -geometry 400x300+0+0 -event keyboard >"$WORK_DIR/xev.log" 2>&1 &
XEV_PID=$!
trap 'kill "$XEV_PID" 2>/dev/null || true; cleanup' EXIT
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Event Tester$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "xev's window did not appear"
start_program --wallpaper
figures() { each_monitor_shows_figure "$1" "#20c020"; }
until_picture root_shot figures "$WORK_DIR/alone.png"

# The window stays on top of the figure, which is drawn around it.
read -r _ other <<<"$MONITORS"
beside() {
    local mean
    mean=$(convert "$1" -crop 640x720+640+0 +repage -format '%[fx:mean]' info:)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" ||
        fail "beside the window the first monitor shows no figure (mean $mean)"
    MONITORS=$other each_monitor_shows_figure "$1" "#20c020"
}
until_picture root_shot beside "$WORK_DIR/behind.png"
convert "$WORK_DIR/behind.png" -crop 200x150+150+100 +repage -format '%[fx:standard_deviation]' info: |
    python3 -c "import sys; sys.exit(0 if float(sys.stdin.read()) < 0.01 else 1)" ||
    fail "the figure shows through the window on top"

press "$window" q
for _ in $(seq 1 100); do
    grep -q "(keysym 0x71, q)" "$WORK_DIR/xev.log" && break
    sleep 0.2
done
grep -q "(keysym 0x71, q)" "$WORK_DIR/xev.log" || fail "the key did not reach the window on top: $(cat "$WORK_DIR/xev.log")"

kill -TERM "$PROGRAM_PID"
status=0
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=""
[ "$status" = 0 ] || fail "SIGTERM ended the wallpaper with $status: $(cat "$WORK_DIR/stderr")"
echo "x11 wallpaper: ok"
