#!/usr/bin/env bash
# The wallpaper in a Wayland session: on sway's background layer on both outputs, behind another
# program's window, which keeps the focus and the keys typed; no window of its own in sway's tree;
# in a sway inside another, an output added is covered and one taken away dropped while it goes on;
# SIGTERM ends it with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

command -v weston-eventdemo >/dev/null 2>&1 || skip "weston-eventdemo is missing (tools/install-deps.sh test installs weston)"
BACKGROUND="#20c020"
# No swaybg: sway stacks its background surface over the program's (an output's background, set
# again after the command, takes it).
start_sway 2 "xwayland disable
swaybg_command /bin/true
output * bg $BACKGROUND solid_color
for_window [app_id=\"org.freedesktop.weston.eventdemo\"] floating enable, move position 40 40"
DEMO_PID=""
trap '[ -z "$DEMO_PID" ] || kill "$DEMO_PID" 2>/dev/null || true; cleanup' EXIT

start_wallpaper wall
MONITORS="1280x720+0+0 1280x720+1280+0"
wait_for_outputs_figure "$WORK_DIR/wall/alone.png"
[ -z "$(program_windows)" ] || fail "the wallpaper has windows in sway's tree:"$'\n'"$(program_windows)"

# Another program's window on top, its key presses logged.
as_session_user stdbuf -oL weston-eventdemo --log-key >"$WORK_DIR/eventdemo.log" 2>&1 &
DEMO_PID=$!
demo_focused() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "org.freedesktop.weston.eventdemo" and node["focused"]:
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)'
}
for _ in $(seq 1 120); do
    demo_focused && break
    sleep 0.5
done
demo_focused || fail "the other program's window has no focus; sway's tree: $(as_session_user swaymsg -t get_tree)"

# The figure around the window: its part in the first output's right half, which the window
# leaves free, and the whole figure on the second output.
around_window() {
    local mean
    mean=$(convert "$1" -crop 640x720+640+0 +repage -format '%[fx:mean]' info:)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" ||
        fail "beside the window the first output shows no figure (mean $mean)"
    MONITORS="1280x720+1280+0" each_monitor_shows_figure "$1" "$BACKGROUND"
}
grim_shot() { as_session_user grim "$1"; }
until_picture grim_shot around_window "$WORK_DIR/wall/behind.png"

# A key typed goes to the window on top.
as_session_user wtype -s 300 q || fail "wtype failed"
for _ in $(seq 1 100); do
    grep -q "unicode: 113, state: pressed" "$WORK_DIR/eventdemo.log" && break
    sleep 0.2
done
grep -q "unicode: 113, state: pressed" "$WORK_DIR/eventdemo.log" ||
    fail "the key did not reach the window on top: $(cat "$WORK_DIR/eventdemo.log")"
demo_focused || fail "the window on top lost the focus"
kill "$DEMO_PID"
DEMO_PID=""

end_wallpaper wall

# Outputs that come and go, in a sway whose outputs are windows of the first one.
start_nested_sway "xwayland disable
swaybg_command /bin/true
output * bg $BACKGROUND solid_color"
start_wallpaper inner
MONITORS="1280x720+0+0"
wait_for_outputs_figure "$WORK_DIR/inner/one.png"
add_inner_output
MONITORS="1280x720+0+0 1280x720+1280+0"
wait_for_outputs_figure "$WORK_DIR/inner/two.png"
as_outer_user swaymsg -q '[title="wlroots - WL-2"] kill' || fail "the outer sway would not close the output"
MONITORS="1280x720+0+0"
wait_for_outputs_figure "$WORK_DIR/inner/back.png"
as_session_user grim "$WORK_DIR/inner/later1.png"
sleep 1
as_session_user grim "$WORK_DIR/inner/later2.png"
[ "$(compare -metric AE "$WORK_DIR/inner/later1.png" "$WORK_DIR/inner/later2.png" null: 2>&1 || true)" != 0 ] ||
    fail "the figure on the remaining output stands still"
end_wallpaper inner
echo "wayland wallpaper: ok"
