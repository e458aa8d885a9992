# Shared steps of the end-to-end tests: a private Xvfb, the program under test, its window,
# real key presses, and cleanup on every exit. Sourced by the *_test.sh scripts.

set -euo pipefail

PROGRAM=${1:?usage: $0 PATH_TO_PRISMHOLLOW}
PROGRAM=$(realpath "$PROGRAM")
PROBE=${PRISM_X11_PROBE:-}
WORK_DIR=$(mktemp -d)
XVFB_PID=""
PROGRAM_PID=""
HOST_PID=""

cleanup() {
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        sleep 1
        kill -9 "$PROGRAM_PID" 2>/dev/null || true
    fi
    [ -z "$HOST_PID" ] || kill "$HOST_PID" 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        echo "the program is running: $(ps -o stat=,wchan=,time= -p "$PROGRAM_PID" 2>/dev/null)," \
            "focus on window $(xdotool getwindowfocus 2>/dev/null || echo none)" >&2
    fi
    if [ -s "$WORK_DIR/stderr" ]; then
        echo "the program's last error output:" >&2
        tail -n 20 "$WORK_DIR/stderr" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        local shot="${TMPDIR:-/tmp}/prismhollow-e2e-$(basename "$0" .sh)-$$.png"
        import -window root "$shot" 2>/dev/null && echo "screen at failure: $shot" >&2
    fi
    exit 1
}

# skip REASON: this machine lacks something the test needs; CTest reports the test as skipped (its
# SKIP_RETURN_CODE) and the reason stays in the output. CI installs everything, so there (CI=true)
# nothing may skip and the same gap fails the test.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: cannot run in CI: $*" >&2
        exit 1
    fi
    echo "SKIPPED: $*" >&2
    exit 77
}

# start_xvfb WIDTHxHEIGHT [more Xvfb arguments]: a private X server on a free display.
start_xvfb() {
    local size=$1
    shift
    local fifo="$WORK_DIR/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    # -noreset: by default the server resets when its last client leaves, and refuses connections
    # while it does; a program started just after another one ended would then find no display.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$fifo" 2>"$WORK_DIR/xvfb.log" &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
}

# start_host X Y WIDTH HEIGHT: a plain grey window of a program of its own (the X11 probe), as a
# screen-saver daemon or a settings dialog hands one over; sets HOST (its id) and HOST_PID.
start_host() {
    rm -f "$WORK_DIR/host"
    "$PROBE" host "$@" >"$WORK_DIR/host" &
    HOST_PID=$!
    for _ in $(seq 1 50); do
        [ -s "$WORK_DIR/host" ] && break
        sleep 0.1
    done
    HOST=$(cat "$WORK_DIR/host")
    [ -n "$HOST" ] || fail "the host window did not appear"
}

# start_program [NAME=VALUE...] [ARGUMENT...]: runs the program in the work directory with these
# variables added to its environment and these arguments, its output kept for inspection.
start_program() {
    local variables=()
    while [ $# -gt 0 ] && [[ "$1" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
        variables+=("$1")
        shift
    done
    (cd "$WORK_DIR" && exec env "${variables[@]}" "$PROGRAM" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
}

# wait_for_window: prints the id of the program's mapped window once there is exactly one.
wait_for_window() {
    local ids=""
    for _ in $(seq 1 100); do
        ids=$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
        if [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ]; then
            echo "$ids"
            return 0
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.2
    done
    fail "no single Prismhollow window appeared (found: ${ids:-none})"
}

# wait_for_window_change OLD_ID: the id of the new window after a rebuild.
wait_for_window_change() {
    local old=$1 id
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(echo "$id" | wc -l)" -eq 1 ] && [ "$id" != "$old" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "the window was not rebuilt"
}

# wait_for_picture WINDOW: returns once the window shows something other than black, that is
# once the program draws frames and so reads its keys; fails after 60 s.
wait_for_picture() {
    local mean
    for _ in $(seq 1 120); do
        mean=$(import -window "$1" png:- 2>/dev/null | convert - -format '%[fx:mean]' info: 2>/dev/null || echo 0)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    fail "the window stayed black for a minute"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# press WINDOW KEY...: real key presses through the XTEST extension, with the window focused.
press() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --delay 120 "$@"
}

cursor_state() { "$PROBE" cursor; }

# wait_for_exit: sets EXIT_STATUS to the program's exit status; fails when it does not end
# within 20 s. Not for $(...): only this shell can wait for its child.
wait_for_exit() {
    for _ in $(seq 1 100); do
        if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$PROGRAM_PID" || EXIT_STATUS=$?
            PROGRAM_PID=""
            return 0
        fi
        sleep 0.2
    done
    fail "the program did not end"
}
