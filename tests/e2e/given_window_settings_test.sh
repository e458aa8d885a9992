#!/usr/bin/env bash
# The settings switches in a given window, as the X11 daemon passes them from its settings dialog:
# --wedges 24 keeps a 12-fold figure, --no-mirrors draws the single copy M leaves, --no-glow draws
# no glow (seen in the GL calls, recorded with apitrace). On their own the switches start the
# keyboard-steered program, whose keys still change the setting. A wrong count is refused.
source "$(dirname "$0")/lib.sh"

tracer=$(compgen -G '/usr/lib/*/apitrace/wrappers/glxtrace.so' | head -n 1 || true)
[ -n "$tracer" ] || fail "the apitrace GL tracer is missing (Debian package apitrace-tracers)"
command -v apitrace >/dev/null 2>&1 || fail "apitrace is missing (Debian package apitrace)"

# The host window: square, so that the whole figure around its centre fits.
SIZE=400
X=100
Y=40

stop_host() {
    kill "$HOST_PID"
    wait "$HOST_PID" 2>/dev/null || true
    HOST_PID=""
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
}

# figure_is EXPECTED [AREA]: the figure on the screen now, at the host window or AREA
# (WIDTHxHEIGHT+X+Y, square), repeats EXPECTED times ("one" for a single copy).
figure_is() {
    local area=${2:-${SIZE}x${SIZE}+$X+$Y}
    figure_repeats "$1" "the figure at $area" "$area"
}

# wait_for_figure: the host window shows the kaleidoscope, not its plain grey.
wait_for_figure() {
    local deviation
    for _ in $(seq 1 120); do
        deviation=$(import -window root png:- 2>/dev/null |
            convert - -crop "${SIZE}x${SIZE}+$X+$Y" -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    fail "the host window stayed plain"
}

start_xvfb 640x480

# 1. --wedges 24: twelve mirrored pairs, for as long as the run goes.
start_host "$X" "$Y" "$SIZE" "$SIZE"
start_program --window-id "$HOST" --wedges 24
wait_for_figure
figure_is 12
sleep 4
figure_is 12
stop_host

# 2. --no-mirrors: the one copy that M leaves.
start_host "$X" "$Y" "$SIZE" "$SIZE"
start_program --window-id "$HOST" --no-mirrors
wait_for_figure
figure_is one
stop_host

# 3. --no-glow: the frames read no glow copy back, where a default run does.
# glow_copies ARGUMENT...: sets GLOW_COPIES to the glow's copies read back in a traced run.
glow_copies() {
    start_host "$X" "$Y" "$SIZE" "$SIZE"
    rm -f "$WORK_DIR/run.trace"
    start_program LD_PRELOAD="$tracer" TRACE_FILE="$WORK_DIR/run.trace" --window-id "$HOST" "$@"
    wait_for_figure
    sleep 2
    stop_host
    apitrace dump --color=never "$WORK_DIR/run.trace" >"$WORK_DIR/dump" 2>"$WORK_DIR/dump.log" ||
        fail "apitrace could not read the trace: $(tail -3 "$WORK_DIR/dump.log")"
    frames=$(grep -c 'glXSwapBuffers' "$WORK_DIR/dump" || true)
    [ "$frames" -gt 3 ] || fail "only $frames frames were traced"
    # The glow's copy is grey and read back by its red alone; the wedge image's tiles, read back
    # on every frame too, are read in colour.
    GLOW_COPIES=$(grep -c 'glReadPixels(.*format = GL_RED,' "$WORK_DIR/dump" || true)
}
glow_copies --wedges 12
echo "glow copies by default: $GLOW_COPIES"
[ "$GLOW_COPIES" -gt 0 ] || fail "a default run draws no glow here, so --no-glow cannot be told apart"
glow_copies --no-glow --wedges 12
echo "glow copies with --no-glow: $GLOW_COPIES"
[ "$GLOW_COPIES" -eq 0 ] || fail "--no-glow still drew the glow ($GLOW_COPIES copies)"

# 4. On their own the switches start the program with the setting; M still turns the mirrors on.
start_program --no-mirrors --wedges 24
window=$(wait_for_window)
wait_for_picture "$window"
read -r _ _ width height < <(geometry "$window")
side=$((height < width ? height : width))
square="${side}x${side}+$(((width - side) / 2))+$(((height - side) / 2))"
figure_is one "$square"
press "$window" m
sleep 1
figure_is 12 "$square"
press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the program with $EXIT_STATUS"

# 5. A count that is none of the eight: a message and the usage, status 2, no window.
status=0
"$PROGRAM" --root --wedges 13 >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" || status=$?
[ "$status" -eq 2 ] || fail "--wedges 13 gave status $status"
grep -q '"13" is not a number of wedges' "$WORK_DIR/stderr" || fail "no message for --wedges 13: $(cat "$WORK_DIR/stderr")"
grep -q 'usage: prismhollow' "$WORK_DIR/stderr" || fail "no usage after the message: $(cat "$WORK_DIR/stderr")"
echo "given window settings: ok"
