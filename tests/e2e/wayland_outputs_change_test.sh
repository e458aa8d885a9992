#!/usr/bin/env bash
# The saver in a Wayland session while outputs come and go: started on one output, it covers an
# output added while it runs with a figure of its own within 2 s, gives up the output that is taken
# away again and goes on drawing on the one left, and still ends on a key with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
# Outputs come and go for real in a sway inside another: each of its outputs is a window of the
# outer one, which can be closed.
start_sway 1 "output HEADLESS-1 mode 2800x1600"$'\n'"xwayland disable"
start_nested_sway "xwayland disable"

run_in_session /s
wait_for_windows "WL-1 1 1280x720"
MONITORS=$(sway_monitors WL-1)
wait_for_outputs_figure "$WORK_DIR/run/one.png"

# covered_within_2s EXPECTED_WINDOWS SHOT: within 2 s the program has these full-screen surfaces
# and every monitor of MONITORS shows its figure. Judged by what a look begun after the 2 s finds:
# on a busy machine one look (sway's tree, a screenshot, its check) can take longer than that, and
# what it saw at its start says nothing of the program at the end of the 2 s.
now_ms() { echo $(($(date +%s%N) / 1000000)); }
covered_within_2s() {
    local deadline=$(($(now_ms) + 2000)) windows looked
    while :; do
        looked=$(now_ms)
        windows=$(program_windows)
        as_session_user timeout 20 grim "$2" 2>/dev/null || true
        if [ "$windows" = "$1" ] && (each_monitor_shows_figure "$2" "$BACKGROUND") >/dev/null 2>&1; then
            return 0
        fi
        [ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended: $(cat "$WORK_DIR/run/stderr")"
        if [ "$looked" -gt "$deadline" ]; then
            [ "$windows" = "$1" ] || fail "2 s after the change the program's windows are:"$'\n'"$windows"$'\n'"not:"$'\n'"$1"
            each_monitor_shows_figure "$2" "$BACKGROUND"
            fail "2 s after the change the outputs are not covered"
        fi
    done
}

add_inner_output
MONITORS="1280x720+0+0 1280x720+1280+0"  # sway lays a new output right of the others
covered_within_2s "WL-1 1 1280x720"$'\n'"WL-2 1 1280x720" "$WORK_DIR/run/two.png"

# Taken away, the output's surface goes with it; the other output goes on showing the figure.
as_outer_user swaymsg -q '[title="wlroots - WL-2"] kill' || fail "the outer sway would not close the output"
MONITORS=$(sway_monitors WL-1)
covered_within_2s "WL-1 1 1280x720" "$WORK_DIR/run/back.png"
as_session_user timeout 20 grim "$WORK_DIR/run/later1.png"
sleep 1
as_session_user timeout 20 grim "$WORK_DIR/run/later2.png"
[ "$(compare -metric AE "$WORK_DIR/run/later1.png" "$WORK_DIR/run/later2.png" null: 2>&1 || true)" != 0 ] ||
    fail "the figure on the remaining output stands still"

press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status): $(cat "$WORK_DIR/run/stderr")"
echo "wayland outputs change: ok"
