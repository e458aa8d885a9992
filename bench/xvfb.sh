# Sourced by the benchmark's scripts: a private Xvfb screen for one measured run.
# start_private_xvfb LABEL: starts Xvfb at $SCREEN (WIDTHxHEIGHT) with its files in $WORK_DIR, sets
# XVFB_PID and exports DISPLAY; exits with a message when it cannot start. stop_private_xvfb ends it
# (safe to call when it never started).
start_private_xvfb() {
    local label=$1 fifo="$WORK_DIR/displayfd" number
    mkfifo "$fifo"
    # -noreset: otherwise the server resets, refusing connections, whenever its last client leaves.
    Xvfb -displayfd 3 -screen 0 "${SCREEN}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$WORK_DIR/xvfb.log" &
    XVFB_PID=$!
    read -r -t 20 number <"$fifo" || {
        echo "$label: Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")" >&2
        exit 1
    }
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

stop_private_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
}
