#!/usr/bin/env bash
# "/s" on a desktop of two monitors (Xorg's dummy driver): one window over both, a figure on each
# monitor and not one pixel of the desktop anywhere, and the pointer moving on the second monitor
# ends it with 0. Both with the second monitor right of the primary and, smaller, left of it.
# Then monitors coming and going under a running saver: one added is covered with a figure of its
# own within 2 s, and removed again the saver goes on over the primary alone. Last the monitors
# setting: "main" (here a switch) draws on the primary alone and leaves the other black, and the
# pointer there still ends the saver; "span" (here from the settings file) draws one figure centred
# on the whole desktop.
source "$(dirname "$0")/lib.sh"

DESKTOP_COLOUR='#3d8b2f'

for layout in right left; do
    start_xorg_monitors "$layout"
    xsetroot -solid "$DESKTOP_COLOUR"
    read -r primary second <<<"$MONITORS"
    IFS='x+' read -r second_width second_height second_x second_y <<<"$second"
    screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
    pointer_x=$((second_x + second_width / 2))
    pointer_y=$((second_y + second_height / 2))
    xdotool mousemove "$pointer_x" "$pointer_y"

    start_program /s
    window=$(wait_for_window)
    [ "$(geometry "$window")" = "0 0 ${screen/x/ }" ] ||
        fail "$layout: the saver's window is at $(geometry "$window"), not over the whole screen $screen"
    wait_for_picture "$window"
    until_picture root_shot figures_on_monitors "$WORK_DIR/$layout.png"

    xdotool mousemove "$((pointer_x + 40))" "$pointer_y"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] ||
        fail "$layout: the pointer on the monitor $second ended the saver with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
    stop_xorg
done

start_xorg_monitors right
xsetroot -solid "$DESKTOP_COLOUR"
read -r primary second <<<"$MONITORS"
xrandr --output DUMMY1 --off
xdotool mousemove 640 360
start_program /s
window=$(wait_for_window)
wait_for_picture "$window"
xrandr --output DUMMY1 --mode 1280x720 --pos 1280x0
sleep 2
import -window root "$WORK_DIR/added.png"
each_monitor_shows_figure "$WORK_DIR/added.png" "$DESKTOP_COLOUR"
xrandr --output DUMMY1 --off
sleep 2
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the saver ended when a monitor was removed: $(cat "$WORK_DIR/stderr")"
[ "$(geometry "$window")" = "0 0 1280 720" ] ||
    fail "with the second monitor removed the saver's window is at $(geometry "$window")"
MONITORS=$primary until_picture root_shot figures_on_monitors "$WORK_DIR/removed.png"
xdotool mousemove 680 360
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the saver ended with $EXIT_STATUS after the monitors changed"
stop_xorg

start_xorg_monitors left
xsetroot -solid "$DESKTOP_COLOUR"
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
xdotool mousemove 512 384
start_program /s --monitors main
window=$(wait_for_window)
wait_for_picture "$window"
until_picture root_shot main_monitor_only "$WORK_DIR/main.png"
xdotool mousemove 560 384
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "main: the pointer on the dark monitor ended the saver with $EXIT_STATUS"

mkdir -p "$WORK_DIR/config/prismhollow"
printf 'monitors = span\n' >"$WORK_DIR/config/prismhollow/prismhollow.conf"
xdotool mousemove 512 384
start_program XDG_CONFIG_HOME="$WORK_DIR/config" /s
window=$(wait_for_window)
wait_for_picture "$window"
MONITORS="$screen+0+0" until_picture root_shot figures_on_monitors "$WORK_DIR/span.png"
xdotool mousemove 560 384
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "span: the pointer ended the saver with $EXIT_STATUS"
stop_xorg
echo "saver on two monitors: ok"
