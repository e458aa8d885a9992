#!/usr/bin/env bash
# The wallpaper on an X11 desktop, a figure on each of two monitors behind another program's
# window, which keeps the keyboard: first without a window manager, drawn on the root window; then
# under openbox, in a window of the desktop type that the manager keeps below the other window and
# never focuses, also when it is clicked; and once openbox has ended, which leaves the root naming
# its window, on the root window again. SIGTERM ends each run with 0.
source "$(dirname "$0")/lib.sh"

for tool in xev xsetroot xprop openbox; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (tools/install-deps.sh test installs it)"
done
WM_PID=""
XEV_PID=""
trap 'kill "$XEV_PID" "$WM_PID" 2>/dev/null || true; cleanup' EXIT
start_xorg_monitors right
DESKTOP_COLOUR="#20c020"
xsetroot -solid "$DESKTOP_COLOUR"
# Another program's window on the first monitor's top left, its key presses logged, there
# before the wallpaper; small enough to leave the part of the monitor that the figure's symmetry
# is judged on.
stdbuf -oL xev -geometry 200x150+0+0 -event keyboard >"$WORK_DIR/xev.log" 2>&1 &
XEV_PID=$!
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^Event Tester$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "xev's window did not appear"

# behind_the_window CASE: a figure on every monitor, drawn around the window on top and not
# through it.
behind_the_window() {
    local other
    until_picture root_shot figures_on_monitors "$WORK_DIR/$1-alone.png"
    read -r _ other <<<"$MONITORS"
    beside() {
        local mean
        mean=$(convert "$1" -crop 640x720+640+0 +repage -format '%[fx:mean]' info:)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" ||
            fail "beside the window the first monitor shows no figure (mean $mean)"
        MONITORS=$other each_monitor_shows_figure "$1" "$DESKTOP_COLOUR"
    }
    until_picture root_shot beside "$WORK_DIR/$1-behind.png"
    # xev's window is white inside.
    convert "$WORK_DIR/$1-behind.png" -crop 100x100+90+40 +repage -format '%[fx:minima]' info: |
        python3 -c "import sys; sys.exit(0 if float(sys.stdin.read()) > 0.9 else 1)" ||
        fail "$1: the window on top does not show its own white: the wallpaper is over it"
}

# key_reaches_the_window KEY KEYSYM: KEY typed to whichever window has the focus is logged by xev.
key_reaches_the_window() {
    xdotool key --delay 120 "$1"
    for _ in $(seq 1 100); do
        grep -q "(keysym $2, $1)" "$WORK_DIR/xev.log" && return 0
        sleep 0.2
    done
    fail "the key $1 did not reach the window on top: $(cat "$WORK_DIR/xev.log")"
}

sigterm_ends_it() {
    kill -TERM "$PROGRAM_PID"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=""
    [ "$status" = 0 ] || fail "$1: SIGTERM ended the wallpaper with $status: $(cat "$WORK_DIR/stderr")"
}

start_program --wallpaper
behind_the_window alone
xdotool windowfocus --sync "$window"
key_reaches_the_window q 0x71
sigterm_ends_it "without a window manager"
echo "x11 wallpaper without a window manager: ok"

openbox >"$WORK_DIR/openbox.log" 2>&1 &
WM_PID=$!
managed=""
for _ in $(seq 1 100); do
    managed=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
    [ -n "$managed" ] && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$(printf '0x%x' "$window")" && break
    managed=""
    sleep 0.2
done
[ -n "$managed" ] || fail "openbox did not take the window in: $(cat "$WORK_DIR/openbox.log")"
xdotool windowfocus --sync "$window"

start_program --wallpaper
# The window manager's list of windows gains the wallpaper's, of the desktop type.
wallpaper=""
for _ in $(seq 1 100); do
    wallpaper=$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | grep -vx "$(printf '0x%x' "$window")" || true)
    [ -n "$wallpaper" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the wallpaper ended early: $(cat "$WORK_DIR/stderr")"
    sleep 0.2
done
[ "$(echo "$wallpaper" | wc -w)" = 1 ] || fail "not one window of the wallpaper's for openbox: '${wallpaper}'"
type=$(xprop -id "$wallpaper" _NET_WM_WINDOW_TYPE)
[[ "$type" == *"= _NET_WM_WINDOW_TYPE_DESKTOP" ]] || fail "the wallpaper's window is not of the desktop type: $type"
behind_the_window managed
# Neither the wallpaper's window appearing nor a click on it (on the second monitor) takes the
# focus from the window on top.
xdotool mousemove 1920 360 click 1
sleep 1
focus=$(xdotool getwindowfocus)
[ "$focus" = "$window" ] || fail "the focus went from the window on top ($window) to $focus"
key_reaches_the_window w 0x77
sigterm_ends_it "under openbox"
echo "x11 wallpaper under a window manager: ok"

# A window manager that has ended leaves the root naming its window, which is gone.
kill -TERM "$WM_PID"
wait "$WM_PID" || true
WM_PID=""
managed=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
[ -n "$managed" ] || fail "openbox took its mark off the root as it ended; nothing here names a window that is gone"
start_program --wallpaper
behind_the_window ended
xdotool windowfocus --sync "$window"
key_reaches_the_window e 0x65
sigterm_ends_it "after openbox ended"
echo "x11 wallpaper after the window manager ended: ok"
