#!/usr/bin/env bash
# sway's background command for some outputs only: with a background set for HEADLESS-1 and for an
# output not there yet (HEADLESS-3), sway starts the program with -o for those two, and it covers
# HEADLESS-1, leaves HEADLESS-2 to sway, and covers HEADLESS-3 once it comes; a background for every
# output then covers them all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
BACKGROUND_OUTPUTS=HEADLESS-1
cat >"$WORK_DIR/background" <<LAUNCH
#!/bin/sh
cd "$WORK_DIR/run" || exit 1
echo "\$@" >>arguments
exec "$WORK_DIR/prismhollow" "\$@" 2>>stderr
LAUNCH
chmod 755 "$WORK_DIR/background"
start_sway 2 "xwayland disable
swaybg_command $WORK_DIR/background
output HEADLESS-3 bg $BACKGROUND solid_color"

# grim of one output, which waits for its next frame (an output sway adds has a size of its own).
output_shot() { as_session_user timeout 20 grim -o "$1" "$2"; }
shows_figure() { MONITORS=$(identify -format '%wx%h+0+0' "$1") each_monitor_shows_figure "$1" "$BACKGROUND"; }
covered() {
    for _ in $(seq 1 60); do
        output_shot "$1" "$2" 2>/dev/null
        (shows_figure "$2") >/dev/null 2>&1 && return 0
        sleep 1
    done
    shows_figure "$2"
}
# An output the program leaves alone shows what sway paints there without a background: one colour.
left_alone() {
    local deviation
    for attempt in 1 2 3; do
        output_shot "$1" "$2" || fail "grim could not take $1"
        deviation=$(convert "$2" -format '%[fx:standard_deviation]' info:)
        [ "$deviation" = 0 ] || fail "$1, which sway gave no background, shows a picture (deviation $deviation, shot $attempt)"
        sleep 1
    done
}

covered HEADLESS-1 "$WORK_DIR/run/one.png"
echo "sway started it with: $(tail -1 "$WORK_DIR/run/arguments")"
grep -q -- "-o HEADLESS-1 " "$WORK_DIR/run/arguments" || fail "sway did not name HEADLESS-1: $(cat "$WORK_DIR/run/arguments")"
left_alone HEADLESS-2 "$WORK_DIR/run/two.png"

as_session_user swaymsg -q create_output || fail "sway would not add an output"
covered HEADLESS-3 "$WORK_DIR/run/three.png"
left_alone HEADLESS-2 "$WORK_DIR/run/two-later.png"
covered HEADLESS-1 "$WORK_DIR/run/one-later.png"

# A background for every output: sway starts the command again, with -o * beside HEADLESS-1's.
as_session_user swaymsg -q output '*' bg "$BACKGROUND" solid_color || fail "sway would not set the backgrounds"
covered HEADLESS-2 "$WORK_DIR/run/two-at-last.png"
grep -q -- "-o \\* " "$WORK_DIR/run/arguments" || fail "sway gave no -o *: $(cat "$WORK_DIR/run/arguments")"
echo "wayland swaybg outputs: ok"
