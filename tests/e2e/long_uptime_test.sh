#!/usr/bin/env bash
# The real program with its clock moved forward by 7 and then by 30 days while it runs turns its
# figure on every frame. libfaketime moves the monotonic clock the program reads; apitrace records
# the turn (glRotatef) and the logo colour each frame hands GL; tests/tools/figure_turns.py checks
# them period by period.
source "$(dirname "$0")/lib.sh"

TOOLS=$(realpath "$(dirname "$0")/../tools")
faketime_library=$(compgen -G '/usr/lib/*/faketime/libfaketime.so.1' | head -n 1 || true)
tracer=$(compgen -G '/usr/lib/*/apitrace/wrappers/glxtrace.so' | head -n 1 || true)
[ -n "$faketime_library" ] || fail "libfaketime is missing (Debian package libfaketime; tools/install-deps.sh test installs it)"
[ -n "$tracer" ] || fail "the apitrace GL tracer is missing (Debian package apitrace-tracers)"
command -v apitrace >/dev/null 2>&1 || fail "apitrace is missing (Debian package apitrace)"

# Each period runs this long; at 30 frames a second that is about 120 frames.
PERIOD_SECONDS=4
# Fewer frames than this in a period would say too little.
MIN_FRAMES=30

clock="$WORK_DIR/clock"
echo "+0" >"$clock"
start_xvfb 640x480
# libfaketime reads the offset from the file at every clock reading, so a new line moves the clock
# at once. Without mirrors and glow a frame makes a few thousand GL calls instead of tens of
# thousands, so tracing keeps up with the frame rate; started so, every frame's first turn is the
# figure's, also the frames drawn while a busy machine is slow to show the first picture.
start_program LD_PRELOAD="$tracer:$faketime_library" TRACE_FILE="$WORK_DIR/run.trace" \
    FAKETIME_TIMESTAMP_FILE="$clock" FAKETIME_NO_CACHE=1 --no-mirrors --no-glow
window=$(wait_for_window)
wait_for_picture "$window"
sleep "$PERIOD_SECONDS"
echo "+7d" >"$clock"
sleep "$PERIOD_SECONDS"
echo "+30d" >"$clock"
sleep "$PERIOD_SECONDS"
press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "Escape ended the program with status $EXIT_STATUS"

apitrace dump --color=never "$WORK_DIR/run.trace" >"$WORK_DIR/dump" 2>"$WORK_DIR/dump.log" ||
    fail "apitrace could not read the trace: $(tail -3 "$WORK_DIR/dump.log")"
python3 "$TOOLS/figure_turns.py" "$MIN_FRAMES" 7 30 <"$WORK_DIR/dump" ||
    fail "the figure did not turn on every frame"
echo "long uptime: ok"
