#!/usr/bin/env bash
# Drawing into another program's window, as an X11 screen-saver daemon (XSCREENSAVER_WINDOW) or a
# settings dialog's preview (--window-id) hands it over: the kaleidoscope shows inside that
# window and nowhere else, the program makes no window of its own, follows the window's size,
# and ends with 0 when the window is destroyed or when it is sent SIGTERM.
source "$(dirname "$0")/lib.sh"

# region_stats FILE WIDTHxHEIGHT+X+Y: "mean standard-deviation" of the region.
region_stats() {
    convert "$1" -crop "$2" +repage -format '%[fx:mean] %[fx:standard_deviation]\n' info:
}

# wait_for_kaleidoscope: returns once the host window shows more than its plain grey.
wait_for_kaleidoscope() {
    local stats
    for _ in $(seq 1 120); do
        import -window root "$WORK_DIR/shot.png" 2>/dev/null || true
        stats=$(region_stats "$WORK_DIR/shot.png" 320x240+100+80 2>/dev/null || echo "0 0")
        python3 -c "import sys; sys.exit(0 if float(sys.argv[2]) > 0.03 else 1)" $stats && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    fail "the host window stayed plain (last mean and deviation: $stats)"
}

# outside_unchanged BEFORE AFTER: the two screens agree everywhere but inside the host window.
outside_unchanged() {
    local masked differing
    for shot in "$1" "$2"; do
        convert "$shot" -fill black -draw "rectangle 100,80 419,319" "$shot.masked.png"
    done
    differing=$(compare -metric AE "$1.masked.png" "$2.masked.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "$differing pixels changed outside the host window"
}

no_window_of_its_own() {
    local ids
    ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
    [ -z "$ids" ] || fail "the program made a window of its own: $ids"
}

start_xvfb 640x480

# 1. --window-id: inside only, the size followed, gone with the window.
start_host 100 80 320 240
import -window root "$WORK_DIR/before.png"
started=$(date +%s.%N)
start_program --window-id "$HOST"
wait_for_kaleidoscope
echo "picture in the host window after $(python3 -c "import sys, time; print(round(time.time() - float(sys.argv[1]), 2))" "$started") s"
no_window_of_its_own
import -window root "$WORK_DIR/after.png"
outside_unchanged "$WORK_DIR/before.png" "$WORK_DIR/after.png"

# Grown by 160x120 towards the lower right: the figure is drawn around the new centre, so the
# added strip along the right-hand edge shows it too.
xdotool windowsize "$HOST" 480 360
sleep 2
import -window root "$WORK_DIR/grown.png"
read -r mean deviation < <(region_stats "$WORK_DIR/grown.png" 160x360+420+80)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" ||
    fail "the added strip is plain (mean $mean, deviation $deviation): the size was not followed"

kill "$HOST_PID"
wait "$HOST_PID" 2>/dev/null || true
HOST_PID=""
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the window's destruction ended the program with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
[ ! -s "$WORK_DIR/stderr" ] || fail "the program complained: $(cat "$WORK_DIR/stderr")"

# 2. XSCREENSAVER_WINDOW, no arguments: the same picture; SIGTERM, the daemon's way, ends it with 0.
start_host 100 80 320 240
start_program XSCREENSAVER_WINDOW="$HOST"
wait_for_kaleidoscope
no_window_of_its_own
kill -TERM "$PROGRAM_PID"
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "SIGTERM ended the program with $EXIT_STATUS: $(cat "$WORK_DIR/stderr")"
kill "$HOST_PID"
HOST_PID=""

# 3. A number that names no window: status 2 and a message, no window.
status=0
"$PROGRAM" --window-id 0x1ffffff0 >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" || status=$?
[ "$status" -eq 2 ] || fail "a window that does not exist gave status $status"
grep -q "is not a window" "$WORK_DIR/stderr" || fail "no message for a window that does not exist: $(cat "$WORK_DIR/stderr")"
echo "given window: ok"
