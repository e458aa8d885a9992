#!/usr/bin/env bash
# Under weston's headless backend, which announces no seat and so crashes SDL 2.26's Wayland
# driver as it starts: the program never starts that driver there. Without an X server it ends
# with a clear message; with weston's Xwayland it runs through X11, full screen where weston puts
# full-screen windows. The wallpaper, without a background layer to draw on, ends with a message.
source "$(dirname "$0")/lib.sh"

for tool in weston weston-screenshooter; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh test installs it)"
done
BACKGROUND="#20c020"
export XDG_RUNTIME_DIR="$WORK_DIR/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The background in a colour that the program never shows full screen; the panel in another.
printf '[shell]\nbackground-color=0xff20c020\npanel-color=0xff2020c0\n' >"$WORK_DIR/weston.ini"

# start_weston [ARGUMENT...]: weston headless with pixman, its screenshooter allowed (--debug),
# never going idle (an idle weston stops drawing, and a screenshot would wait for it).
start_weston() {
    setpriv --pdeathsig TERM weston --backend=headless-backend.so --use-pixman --debug --idle-time=0 --width=1280 --height=720 \
        --socket=prism-weston --config="$WORK_DIR/weston.ini" "$@" >"$WORK_DIR/weston.log" 2>&1 &
    HOST_PID=$!
    for _ in $(seq 1 100); do
        [ -S "$XDG_RUNTIME_DIR/prism-weston" ] && return 0
        kill -0 "$HOST_PID" 2>/dev/null || fail "weston ended: $(tail -20 "$WORK_DIR/weston.log")"
        sleep 0.2
    done
    fail "weston did not start: $(tail -20 "$WORK_DIR/weston.log")"
}

stop_weston() {
    kill "$HOST_PID" && wait "$HOST_PID" 2>/dev/null || true
    HOST_PID=""
}

start_weston
export WAYLAND_DISPLAY=prism-weston
unset DISPLAY
# Left to choose, and with the Wayland driver asked for by name: no crash, a clear reason.
while IFS='|' read -r driver reason; do
    status=0
    (cd "$WORK_DIR" && env ${driver:+SDL_VIDEODRIVER=$driver} "$PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") ||
        status=$?
    [ "$status" -eq 1 ] || fail "with SDL_VIDEODRIVER=$driver the program ended with $status: $(cat "$WORK_DIR/stderr")"
    grep -q "$reason" "$WORK_DIR/stderr" || fail "with SDL_VIDEODRIVER=$driver, no reason given: $(cat "$WORK_DIR/stderr")"
done <<'CASES'
|offers no seat or no xdg-shell windows, and there is no X display
wayland|offers no seat or no xdg-shell windows; SDL_VIDEODRIVER=wayland cannot be used
CASES
# The wallpaper needs a background layer (the layer shell), which weston has not.
status=0
(cd "$WORK_DIR" && "$PROGRAM" --wallpaper >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") || status=$?
[ "$status" -eq 1 ] || fail "the wallpaper ended with $status on weston: $(cat "$WORK_DIR/stderr")"
grep -q "offers no background layer" "$WORK_DIR/stderr" || fail "the wallpaper gave no reason: $(cat "$WORK_DIR/stderr")"
stop_weston

start_weston --xwayland
for _ in $(seq 1 100); do
    number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$WORK_DIR/weston.log")
    [ -n "$number" ] && break
    sleep 0.2
done
[ -n "$number" ] || fail "weston's Xwayland did not start: $(tail -20 "$WORK_DIR/weston.log")"
export DISPLAY=":$number"
# weston starts Xwayland, and then its X window manager, for the first X client; a session's
# window manager is there before the program, so the test waits for it too.
xprop -root >/dev/null 2>&1 || fail "weston's Xwayland does not answer: $(tail -20 "$WORK_DIR/weston.log")"
for _ in $(seq 1 100); do
    grep -q "created wm" "$WORK_DIR/weston.log" && break
    sleep 0.2
done
grep -q "created wm" "$WORK_DIR/weston.log" || fail "weston's X window manager did not start"
start_program
window=$(wait_for_window)

# covers_its_area SHOT: the program's window is full screen (its state says so, and it has the
# output's size), and the part of the output it lies on shows its figure, centred on the window,
# and no pixel of the background. Where the window lies is weston's to say: weston 10 puts a
# full-screen X window over the whole output; weston 14 keeps its panel above every full-screen X
# window (xterm -fullscreen's too) and puts this one 32 pixels up and left of the output's origin,
# by its frames' shadow margin, which leaves strips of the desktop uncovered at the right and the
# bottom.
covers_its_area() {
    local x y width height
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "the window is not full screen"
    read -r x y width height <<<"$(geometry "$window")"
    [ "${width}x${height}" = 1280x720 ] || fail "the window is ${width}x${height}, not the output's 1280x720"
    local left=$((x > 0 ? x : 0)) top=$((y > 0 ? y : 0))
    local right=$((x + width < 1280 ? x + width : 1280)) bottom=$((y + height < 720 ? y + height : 720))
    local centre_x=$((x + width / 2)) centre_y=$((y + height / 2)) half
    half=$(printf '%s\n' "$centre_x" "$centre_y" $((1280 - centre_x)) $((720 - centre_y)) | sort -n | head -1)
    echo "the window at ${x},${y}: its figure judged on $((right - left))x$((bottom - top))+$left+$top"
    MONITORS="$((right - left))x$((bottom - top))+$left+$top" FIGURE_AREA="$((2 * half))x$((2 * half))+$((centre_x - half))+$((centre_y - half))" \
        each_monitor_shows_figure "$1" "$BACKGROUND"
}

for _ in $(seq 1 30); do
    rm -f "$WORK_DIR"/wayland-screenshot-*.png
    (cd "$WORK_DIR" && timeout 20 weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
    shot=$(echo "$WORK_DIR"/wayland-screenshot-*.png)
    (covers_its_area "$shot") >/dev/null 2>&1 && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended: $(cat "$WORK_DIR/stderr")"
    sleep 1
done
covers_its_area "$shot"
# A compositor without a seat has no keyboard to press Escape on: it is asked to end instead.
kill -TERM "$PROGRAM_PID"
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "asked to end, the program ended with $EXIT_STATUS"
echo "weston: ok"
