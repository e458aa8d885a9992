#!/usr/bin/env bash
# With no display to open, the start-up error goes to standard error and the program fails.
source "$(dirname "$0")/lib.sh"

# No GL or X library is ever loaded here, so any leak would be the program's own.
export ASAN_OPTIONS=detect_leaks=1
status=0
(cd "$WORK_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") ||
    status=$?
[ "$status" -eq 1 ] || fail "exit status $status, stderr: $(cat "$WORK_DIR/stderr")"
grep -qx "Error: Error Creating OpenGL Window" "$WORK_DIR/stderr" ||
    fail "the error message is missing: $(cat "$WORK_DIR/stderr")"
[ "$(grep -c . "$WORK_DIR/stderr")" -eq 1 ] || fail "more than the error on stderr: $(cat "$WORK_DIR/stderr")"
echo "no display: ok"
