#!/usr/bin/env bash
# "/s" on a desktop of two monitors (Xorg's dummy driver): one window over both, a figure on each
# monitor and not one pixel of the desktop anywhere, and the pointer moving on the second monitor
# ends it with 0. Both with the second monitor right of the primary and, smaller, left of it.
source "$(dirname "$0")/lib.sh"

ROOT_COLOUR='#3d8b2f'

for layout in right left; do
    start_xorg_monitors "$layout"
    xsetroot -solid "$ROOT_COLOUR"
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
    sleep 1
    import -window root "$WORK_DIR/$layout.png"
    each_monitor_shows_figure "$WORK_DIR/$layout.png" "$ROOT_COLOUR"

    xdotool mousemove "$((pointer_x + 40))" "$pointer_y"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] ||
        fail "$layout: the pointer on the monitor $second ended the saver with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
    stop_xorg
done
echo "saver on two monitors: ok"
