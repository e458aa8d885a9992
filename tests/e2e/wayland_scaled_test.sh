#!/usr/bin/env bash
# On an output scaled to 200 % in a session with Xwayland, the program left to choose is still
# sway's own client and draws the output's real pixels: P's snapshot is 2560 x 1440. F1 turns it
# into a window with sway's decorations, drawn at its real pixels too, and back to full screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
start_sway 1 "output HEADLESS-1 mode 2560x1440 scale 2"
run_in_session
wait_for_windows "HEADLESS-1 1 1280x720"
grep -q '^DISPLAY=:' "$WORK_DIR/run/env" || fail "the session has no X display (Xwayland)"
press_until '[ "$(snapshots_made)" -eq 1 ]' p
[ -s "$WORK_DIR/run/snap_2560_x_1440_1.png" ] || fail "not the output's pixels: $(ls "$WORK_DIR/run")"

press_until '[ "$(program_windows | cut -d" " -f2)" = 0 ]' -k F1
# sway tiles the new window: its size settles after a configure or two. Settled is the same window
# twice a second apart (a reading while the window is being made again has none).
windowed=$(program_windows)
for _ in $(seq 1 20); do
    sleep 1
    now=$(program_windows)
    [ -z "$now" ] || [ "$now" != "$windowed" ] || break
    windowed=$now
done
[ "$(window_border)" = normal ] || fail "the window has no title bar of sway's: $windowed, border $(window_border)"
size=$(echo "$windowed" | cut -d' ' -f3)
pixels="$((${size%x*} * 2))_x_$((${size#*x} * 2))"
press_until '[ "$(snapshots_made)" -eq 2 ]' p
[ -s "$WORK_DIR/run/snap_${pixels}_2.png" ] || fail "not the window's pixels ($pixels): $(ls "$WORK_DIR/run")"
press_until '[ "$(program_windows | cut -d" " -f2)" = 1 ]' -k F1
press_until '[ -s "$WORK_DIR/run/status" ]' -k Escape
[ "$(program_status)" = 0 ] || fail "Escape ended the program with $(program_status)"
echo "wayland scaled: ok"
