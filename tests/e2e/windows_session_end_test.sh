#!/usr/bin/env bash
# The Windows program under Wine when the session ends (wineboot --end-session, which asks every
# window as Windows does at a logoff): with a quick burst of P presses still waiting for their
# writer, the program is gone promptly and every snapshot it wrote is whole, none left half-written.
# Skipped where the Windows cross toolchain or program is missing, never in CI.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

start_wine 1280x720
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$WINDOWS_PROGRAM" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
window_shows "the program on its own"
window=$(cat "$WORK_DIR/window")
wait_for_picture "$window"

snapshots() { find "$WORK_DIR" -maxdepth 1 -name 'snap_*.png' | wc -l; }
# Each press of P, the key repeat's included, asks for one snapshot: xev counts the presses the
# window gets.
xev -id "$window" -event keyboard >"$WORK_DIR/keys.log" 2>&1 &
XEV_PID=$!
sleep 0.5
# Sixty presses at once, each reading the frame back as it comes, faster than any writer saves
# them: counted right after the burst, most are still waiting. (P held at the key repeat's pace,
# or a count a moment later, let the writer keep up once a frame cost less.)
timeout 10 xdotool windowfocus --sync "$window" key --delay 0 --repeat 60 p || fail "xdotool could not press P"
before=$(snapshots)
sleep 0.3
kill "$XEV_PID"
asked=$(grep -A2 '^KeyPress event' "$WORK_DIR/keys.log" | grep -c 'keysym 0x70, p)')
[ "$before" -lt "$asked" ] || fail "the writer kept up ($before of $asked snapshots written): nothing waited for it"
started=$SECONDS
timeout -k 10 60 wineboot --end-session >"$WORK_DIR/end-session.log" 2>&1 ||
    fail "wineboot could not end the session: $(tail -5 "$WORK_DIR/end-session.log")"
waits 10 program_ended || fail "the program still runs 10 s after the session ended"
echo "the program ended $((SECONDS - started)) s after the session was ended"
wait "$PROGRAM_PID" || true
PROGRAM_PID=""

after=$(snapshots)
[ "$after" -eq "$asked" ] || fail "P was pressed $asked times, but $after snapshots were written"
for file in "$WORK_DIR"/snap_*.png; do
    pngcheck -q "$file" >/dev/null 2>&1 || fail "$(basename "$file") is not a whole PNG: $(pngcheck "$file" 2>&1 | tail -1)"
done
[ -z "$(find "$WORK_DIR" -maxdepth 1 -name '*.part')" ] || fail "a temporary is left: $(ls -A "$WORK_DIR")"
echo "PASS: $before of $asked snapshots written right after the presses, all $after whole in the end"
