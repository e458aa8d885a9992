#!/usr/bin/env bash
# `make run` on a machine that has none of the packages only the tests need: in a build directory
# of its own, with every package the tests look for made unfindable, it configures and builds the
# program alone and starts it; with no display the program says it cannot open its window.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
BUILD=$WORK_DIR/build
status=0
(cd "$SOURCE_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY make --no-print-directory run BUILD_DIR="$BUILD" JOBS=4 \
    CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON") >"$WORK_DIR/make.log" 2>&1 || status=$?
log() { tail -n 30 "$WORK_DIR/make.log"; }
[ -x "$BUILD/prismhollow" ] || fail "make run built no program (status $status):"$'\n'"$(log)"
grep -q "Error Creating OpenGL Window" "$WORK_DIR/make.log" ||
    fail "make run did not get to the program (status $status):"$'\n'"$(log)"
[ "$status" -ne 0 ] || fail "make run succeeded without a display"
grep -q "Tests left out" "$WORK_DIR/make.log" || fail "configure did not say that the tests were left out:"$'\n'"$(log)"
# Only what the program needs was built.
[ ! -e "$BUILD/CTestTestfile.cmake" ] || fail "make run configured the tests"
built=$(find "$BUILD" -maxdepth 2 -type f -perm -u+x ! -name '*.so*' ! -path '*/CMakeFiles/*' -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "prismhollow " ] || fail "make run built more than the program: $built"
echo "make run without the test packages: ok"
