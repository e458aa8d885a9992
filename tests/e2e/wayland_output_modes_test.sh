#!/usr/bin/env bash
# The monitors on two outputs of a headless sway while SDL has no modes for some of them (as SDL
# 2.32 answers for the outputs already there when one is added): the Wayland display system's
# own test binary (tests/wayland), run inside the session.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

TESTS=${PRISM_WAYLAND_TESTS:?the Wayland test binary, set by CTest}
BACKGROUND="#20c020"
start_sway 2 "xwayland disable"
cp "$TESTS" "$WORK_DIR/wayland_tests"
status=0
as_session_user "$WORK_DIR/wayland_tests" >"$WORK_DIR/tests.log" 2>&1 || status=$?
cat "$WORK_DIR/tests.log"
[ "$status" -eq 0 ] || fail "the Wayland tests failed with status $status"
echo "outputs without modes: ok"
