#!/usr/bin/env bash
# When no window can be made, the start-up error goes to standard error, followed by why, and the
# program fails: no display set, a display that refuses the connection, a display without OpenGL.
source "$(dirname "$0")/lib.sh"

# fails_with WHAT CAUSE [ENV ARGUMENTS]: the program run under env with those arguments ends with
# status 1, having said the error and then the cause (an extended regular expression), nothing else.
fails_with() {
    local what=$1 cause=$2
    shift 2
    local status=0
    (cd "$WORK_DIR" && env "$@" "$PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") || status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, stderr: $(cat "$WORK_DIR/stderr")"
    [ "$(sed -n 1p "$WORK_DIR/stderr")" = "Error: Error Creating OpenGL Window" ] ||
        fail "$what: the error message is not first: $(cat "$WORK_DIR/stderr")"
    sed -n 2p "$WORK_DIR/stderr" | grep -Eqx "prismhollow: $cause" ||
        fail "$what: the cause does not follow it: $(cat "$WORK_DIR/stderr")"
    [ "$(grep -c . "$WORK_DIR/stderr")" -eq 2 ] || fail "$what: more than the error and its cause: $(cat "$WORK_DIR/stderr")"
}

# No GL or X library is ever loaded without a display, so any leak would be the program's own.
ASAN_OPTIONS=detect_leaks=1 fails_with "no display" \
    "no display is set: neither DISPLAY nor WAYLAND_DISPLAY is in the environment" -u DISPLAY -u WAYLAND_DISPLAY

# A display number no server answers on.
number=900
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
fails_with "a display with no server" "the X display \":$number\" refused the connection or is not running.*" \
    -u WAYLAND_DISPLAY DISPLAY=":$number"

# A display whose server has no GLX: it takes the connection and offers no OpenGL visual. The
# error's box needs no OpenGL, so it shows there: Return dismisses it, as a person would, and the
# cause follows on standard error.
start_xvfb 640x480 -extension GLX
status=0
(cd "$WORK_DIR" && "$PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
program=$!
deadline=$((SECONDS + 60))
shown=""
while kill -0 "$program" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "a display without GLX: neither an error box nor an end within 60 s"
    box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Error\":" { print $1; exit }')
    if [ -n "$box" ]; then
        shown=yes
        xdotool key --window "$box" Return 2>/dev/null || true  # again until the box is gone
    fi
    sleep 0.5
done
wait "$program" || status=$?
[ "$status" -eq 1 ] || fail "a display without GLX: exit status $status, stderr: $(cat "$WORK_DIR/stderr")"
if [ -z "$shown" ]; then
    [ "$(sed -n 1p "$WORK_DIR/stderr")" = "Error: Error Creating OpenGL Window" ] ||
        fail "a display without GLX: the error is neither in a box nor on standard error: $(cat "$WORK_DIR/stderr")"
fi
grep -Eqx "prismhollow: the display offers no OpenGL visual.*" "$WORK_DIR/stderr" ||
    fail "a display without GLX: the cause does not follow the error: $(cat "$WORK_DIR/stderr")"
echo "no display: ok"
