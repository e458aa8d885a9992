#!/usr/bin/env bash
# The wallpaper on KDE's compositor (KWin 5.27, headless with its virtual backend): on KWin's
# background layer at the output's size, drawing at the frame rate of the settings file; with the
# program itself full screen on top, under which KWin goes on asking for frames, it still shows no
# more than that rate; SIGTERM ends it with 0; started again with --fps 25, the switch wins over
# the file: more than the file's rate and no more than its own. KWin asks for frames faster than any of these rates. KWin offers no screen copy: the frames
# are the buffers the wallpaper commits, read from its own protocol log (WAYLAND_DEBUG).
source "$(dirname "$0")/lib.sh"

command -v kwin_wayland >/dev/null 2>&1 || skip "kwin_wayland is missing (tools/install-deps.sh test installs kwin-wayland)"
saver_user
RUNTIME_DIR="$USER_HOME/runtime"
mkdir -m 700 "$RUNTIME_DIR"
# The installed binary carries file capabilities, which a process without them may not execute
# here; KWin's platform plugin loads only into a program of its own name.
mkdir -m 755 "$USER_HOME/bin"
cp /usr/bin/kwin_wayland "$USER_HOME/bin/kwin_wayland"
chmod 755 "$WORK_DIR"
cp "$PROGRAM" "$WORK_DIR/prismhollow"
mkdir -m 777 "$WORK_DIR/wall" "$WORK_DIR/fast" "$WORK_DIR/run"
mkdir -p "$USER_HOME/.config/prismhollow"
echo "fps = 10" >"$USER_HOME/.config/prismhollow/prismhollow.conf"
[ "$(id -u)" -ne 0 ] || chown -R "$USER_NAME" "$USER_HOME"
SESSION=(env -i HOME="$USER_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR" PATH=/usr/bin:/bin)
[ -z "${ASAN_OPTIONS:-}" ] || SESSION+=(ASAN_OPTIONS="$ASAN_OPTIONS")
RUN_AS=()
[ "$(id -u)" -ne 0 ] || RUN_AS=(setpriv --reuid="$USER_NAME" --regid="$(id -g "$USER_NAME")" --clear-groups)
as_session() { "${RUN_AS[@]}" "${SESSION[@]}" "$@"; }
as_session QT_QPA_PLATFORM=offscreen setpriv --pdeathsig TERM "$USER_HOME/bin/kwin_wayland" --virtual \
    --width 1280 --height 720 --socket prism-kwin --no-lockscreen >"$WORK_DIR/kwin.log" 2>&1 &
HOST_PID=$!
for _ in $(seq 1 150); do
    [ -S "$RUNTIME_DIR/prism-kwin" ] && break
    kill -0 "$HOST_PID" 2>/dev/null || fail "KWin ended: $(tail -20 "$WORK_DIR/kwin.log")"
    sleep 0.2
done
[ -S "$RUNTIME_DIR/prism-kwin" ] || fail "KWin did not start: $(tail -20 "$WORK_DIR/kwin.log")"
SESSION+=(WAYLAND_DISPLAY=prism-kwin)

# start_wallpaper DIR SWITCH...: the wallpaper with its protocol log in DIR/protocol.log ($LOG),
# once KWin has given it a background surface of the output's size.
start_wallpaper() {
    local dir=$1
    shift
    LOG="$dir/protocol.log"
    (cd "$dir" && exec "${RUN_AS[@]}" "${SESSION[@]}" WAYLAND_DEBUG=1 "$WORK_DIR/prismhollow" --wallpaper "$@" 2>"$LOG") &
    PROGRAM_PID=$!
    for _ in $(seq 1 150); do
        grep -q "zwlr_layer_surface_v1[@#][0-9]*\.configure([0-9]*, 1280, 720)" "$LOG" 2>/dev/null && break
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the wallpaper ended: $(grep -v '^\[' "$LOG")"
        sleep 0.2
    done
    grep -q "zwlr_layer_surface_v1[@#][0-9]*\.configure([0-9]*, 1280, 720)" "$LOG" ||
        fail "KWin did not give the wallpaper a background surface of the output's size"
    grep -q 'get_layer_surface(new id zwlr_layer_surface_v1[@#][0-9]*, wl_surface[@#][0-9]*, wl_output[@#][0-9]*, 0,' "$LOG" ||
        fail "the wallpaper's surface is not on the background layer"
    sleep 2
}
# end_wallpaper: SIGTERM ends it with 0.
end_wallpaper() {
    kill -TERM "$PROGRAM_PID"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=""
    [ "$status" = 0 ] || fail "SIGTERM ended the wallpaper with $status: $(grep -v '^\[' "$LOG" | tail -5)"
}
log_end() { wc -l <"$LOG"; }
# frames_during SECONDS: the frames the wallpaper's surface showed in the next SECONDS, and the
# seconds its log spans meanwhile (a little more on a busy machine).
frames_during() {
    local first
    first=$(log_end)
    sleep "$1"
    python3 "$(dirname "$0")/../tools/layer_commits.py" "$LOG" "$first" "$(log_end)"
}
# a_second_within FRAMES SECONDS LOW HIGH WHAT: FRAMES in SECONDS are LOW to HIGH a second, with
# two frames of slack for where the span begins and ends.
a_second_within() {
    python3 -c "import sys; f, s, low, high = map(float, sys.argv[1:]); sys.exit(0 if low * s - 2 <= f <= high * s + 2 else 1)" \
        "$1" "$2" "$3" "$4" || fail "$5 the wallpaper showed $1 frames in $2 s, not $3 to $4 a second"
}
start_wallpaper "$WORK_DIR/wall"
read -r -d '' alone seconds < <(frames_during 5) || true
echo "alone on KWin at fps = 10: $alone frames in $seconds s"
a_second_within "$alone" "$seconds" 8 10.5 "alone on KWin at fps = 10,"

# The program itself full screen on top, animated: KWin asks on.
(cd "$WORK_DIR/run" && exec "${RUN_AS[@]}" "${SESSION[@]}" "$WORK_DIR/prismhollow" >stdout 2>stderr) &
OTHER_PID=$!
trap 'kill "$OTHER_PID" 2>/dev/null || true; cleanup' EXIT
sleep 5
kill -0 "$OTHER_PID" 2>/dev/null || fail "the program did not run on KWin: $(cat "$WORK_DIR/run/stderr")"
read -r -d '' covered seconds < <(frames_during 5) || true
echo "under the program full screen: $covered frames in $seconds s"
a_second_within "$covered" "$seconds" 0 10.5 "under the program full screen at fps = 10,"
kill "$OTHER_PID"
end_wallpaper

# The switch wins over the file. Only half its rate is asked for as the least: a busy machine
# (or a sanitizer build) may draw slower than it, never faster.
start_wallpaper "$WORK_DIR/fast" --fps 25
read -r -d '' fast seconds < <(frames_during 5) || true
echo "alone on KWin at --fps 25: $fast frames in $seconds s"
a_second_within "$fast" "$seconds" 12.5 26.25 "alone on KWin at --fps 25,"
end_wallpaper
echo "kwin wallpaper: ok"
