#!/usr/bin/env bash
# The program without arguments stays on the display it started on when another becomes the
# primary, and when its display is removed it moves to the primary one within 2 s. Xorg's dummy
# driver with three 1280x720 monitors: the program's at 0,0, the new primary right of it and one
# below it, so that neither moves when the program's goes.
source "$(dirname "$0")/lib.sh"

# position WINDOW: "X Y" of the window on the screen.
position() { geometry "$1" | cut -d' ' -f1,2; }

start_xorg_monitors right
xrandr --addmode DUMMY2 1280x720 && xrandr --output DUMMY2 --mode 1280x720 --pos 0x720 ||
    fail "xrandr could not add a monitor below the primary"
start_program
window=$(wait_for_window)
wait_for_picture "$window"
[ "$(geometry "$window")" = "0 0 1280 720" ] || fail "the window starts at $(geometry "$window"), not on the primary monitor"

xrandr --output DUMMY1 --primary || fail "xrandr could not make the monitor at 1280,0 the primary"
sleep 2
[ "$(position "$window")" = "0 0" ] || fail "the window left its monitor for the new primary: $(geometry "$window")"

xrandr --output DUMMY0 --off || fail "xrandr could not remove the program's monitor"
[ "$(xrandr --listmonitors | awk 'NR > 1 {print $3}' | sort | tr '\n' ' ')" = "1280/339x720/190+0+720 1280/339x720/190+1280+0 " ] ||
    fail "the other monitors moved: $(xrandr --listmonitors)"
for _ in $(seq 1 10); do
    [ "$(position "$window")" = "1280 0" ] && break
    sleep 0.2
done
[ "$(position "$window")" = "1280 0" ] ||
    fail "2 s after its monitor was removed the window is at $(geometry "$window"), not on the primary at 1280,0"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended when its monitor was removed: $(cat "$WORK_DIR/stderr")"
echo "window follows the primary: ok"
