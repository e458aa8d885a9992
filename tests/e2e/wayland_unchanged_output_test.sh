#!/usr/bin/env bash
# The saver in a Wayland session keeps its surface on an output that does not change while others
# come and go: through an output added and taken away again, the first output shows the same
# surface (sway's node keeps its id) and its picture keeps moving.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
start_sway 1 "output HEADLESS-1 mode 2800x1600"$'\n'"xwayland disable"
start_nested_sway "xwayland disable"

# surfaces: "OUTPUT NODE_ID" of each of the program's surfaces in sway's tree, one a line.
surfaces() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node, output):
    if node["type"] == "output":
        output = node["name"]
    if node.get("app_id") == "prismhollow":
        print(output, node["id"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, output)
walk(json.load(sys.stdin), None)'
}

# first_output_moves WHEN: two pictures of WL-1 half a second apart differ.
first_output_moves() {
    as_session_user timeout 20 grim -o WL-1 "$WORK_DIR/run/$1-a.png" || fail "grim could not take WL-1 $1"
    sleep 0.5
    as_session_user timeout 20 grim -o WL-1 "$WORK_DIR/run/$1-b.png" || fail "grim could not take WL-1 $1"
    [ "$(compare -metric AE "$WORK_DIR/run/$1-a.png" "$WORK_DIR/run/$1-b.png" null: 2>&1 || true)" != 0 ] ||
        fail "the picture on WL-1 stands still $1"
}

# wait_for_surfaces_on OUTPUTS: waits up to 30 s until the program has a surface on each of these
# outputs and on no other.
wait_for_surfaces_on() {
    local found=""
    for _ in $(seq 1 60); do
        found=$(surfaces | cut -d' ' -f1 | tr '\n' ' ')
        [ "$found" = "$1 " ] && return 0
        [ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended: $(cat "$WORK_DIR/run/stderr")"
        sleep 0.5
    done
    fail "the program's surfaces are on: ${found:-none}, not on: $1"
}

run_in_session /s
wait_for_surfaces_on "WL-1"
MONITORS="1280x720+0+0"
wait_for_outputs_figure "$WORK_DIR/run/one.png"
first=$(surfaces)
first_output_moves "before the change"

add_inner_output
wait_for_surfaces_on "WL-1 WL-2"
[ "$(surfaces | grep '^WL-1 ')" = "$first" ] ||
    fail "with an output added, WL-1 shows another surface: $(surfaces | tr '\n' ' '), before: $first"
first_output_moves "with an output added"

as_outer_user swaymsg -q '[title="wlroots - WL-2"] kill' || fail "the outer sway would not close the output"
wait_for_surfaces_on "WL-1"
[ "$(surfaces)" = "$first" ] ||
    fail "with the output taken away, WL-1 shows another surface: $(surfaces | tr '\n' ' '), before: $first"
first_output_moves "with the output taken away"

press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status): $(cat "$WORK_DIR/run/stderr")"
echo "wayland unchanged output: ok"
