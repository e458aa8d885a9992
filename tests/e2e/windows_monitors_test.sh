#!/usr/bin/env bash
# The Windows screen saver under Wine on a desktop of two monitors (Xorg's dummy driver): "/s"
# covers both with a figure on each and not one pixel of the desktop anywhere, and the pointer
# moving on the second monitor ends it with 0; with the second monitor right of the primary and,
# smaller, left of it (where Windows gives it negative coordinates). Then the monitors setting:
# Monitors 2 stored (main) leaves the second monitor black, and "--monitors span" beside /s wins
# over it with one figure centred on the whole desktop. The program on its own covers the primary
# monitor wherever it lies, F1's window at its top left. Skipped where the Windows cross toolchain
# or program is missing, never in CI.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

SAVER=$WINDOWS_DIR/prismhollow.scr
[ -f "$SAVER" ] || skip "$SAVER is not built ('make windows' builds it)"
DESKTOP_COLOUR='#3d8b2f'

for layout in right left; do
    start_xorg_monitors "$layout"
    xsetroot -solid "$DESKTOP_COLOUR"
    [ -d "$WINEPREFIX" ] || make_wine_prefix
    read -r primary second <<<"$MONITORS"
    IFS='x+' read -r second_width second_height second_x second_y <<<"$second"
    pointer_x=$((second_x + second_width / 2))
    pointer_y=$((second_y + second_height / 2))
    xdotool mousemove "$pointer_x" "$pointer_y"

    (cd "$WORK_DIR" && exec timeout -k 10 300 wine "$SAVER" /s >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
    window_shows "$layout: /s"
    window=$(cat "$WORK_DIR/window")
    screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
    [ "$(geometry "$window")" = "0 0 ${screen/x/ }" ] ||
        fail "$layout: the saver's window is at $(geometry "$window"), not over the whole screen $screen"
    wait_for_picture "$window"
    until_picture root_shot figures_on_monitors "$WORK_DIR/$layout.png"

    xdotool mousemove "$((pointer_x + 40))" "$pointer_y"
    wine_exit_status "the pointer on the monitor $second"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$layout: the pointer on the second monitor ended /s with $EXIT_STATUS"
    # The prefix stays; its server goes with the X server it was started on.
    timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
    stop_xorg
done

start_xorg_monitors left
xsetroot -solid "$DESKTOP_COLOUR"
read -r primary second <<<"$MONITORS"
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
timeout -k 10 60 wine reg add 'HKCU\Software\Prismhollow' /v Monitors /t REG_DWORD /d 2 /f >"$WORK_DIR/reg.log" 2>&1 ||
    fail "could not store Monitors: $(cat "$WORK_DIR/reg.log")"
for choice in main span; do
    switches=()
    [ "$choice" = main ] || switches=(--monitors span)
    xdotool mousemove 512 384
    (cd "$WORK_DIR" && exec timeout -k 10 300 wine "$SAVER" /s "${switches[@]}" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
    window_shows "$choice: /s"
    wait_for_picture "$(cat "$WORK_DIR/window")"
    if [ "$choice" = main ]; then
        until_picture root_shot main_monitor_only "$WORK_DIR/main.png"
    else
        MONITORS="$screen+0+0" until_picture root_shot figures_on_monitors "$WORK_DIR/span.png"
    fi
    xdotool mousemove 560 384
    wine_exit_status "$choice: the pointer on the monitor $second"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$choice: the pointer ended /s with $EXIT_STATUS"
done

# The program on its own covers the main monitor, right of the other one here, and F1's window sits
# at its top left (its client area inside the frame Wine draws).
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$WINDOWS_PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
window_shows "on its own"
window=$(cat "$WORK_DIR/window")
wait_for_picture "$window"
IFS='x+' read -r primary_width primary_height primary_x primary_y <<<"$primary"
[ "$(geometry "$window")" = "$primary_x $primary_y $primary_width $primary_height" ] ||
    fail "on its own: full screen covers $(geometry "$window"), not the primary monitor $primary"
press_key "$window" F1
windowed_on_primary() {
    one_window || return 1
    read -r x y width _ <<<"$(geometry "$(cat "$WORK_DIR/window")")"
    [ "$width" -eq $((primary_width - 8)) ] && [ "$x" -ge "$primary_x" ] && [ "$x" -lt $((primary_x + 16)) ] &&
        [ "$y" -ge "$primary_y" ] && [ "$y" -lt $((primary_y + 40)) ]
}
waits 60 windowed_on_primary ||
    fail "on its own: F1's window is at $(geometry "$(cat "$WORK_DIR/window")"), not at the primary's top left"
press_key "$(cat "$WORK_DIR/window")" Escape
wine_exit_status "Escape"
[ "$EXIT_STATUS" -eq 0 ] || fail "on its own: Escape ended the program with $EXIT_STATUS"
timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
stop_xorg
echo "Windows saver on two monitors: ok"
