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

# A display whose server has no GLX: it takes the connection and offers no OpenGL visual.
start_xvfb 640x480 -extension GLX
fails_with "a display without GLX" "the display offers no OpenGL visual.*"
echo "no display: ok"
