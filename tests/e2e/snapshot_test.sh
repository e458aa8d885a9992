#!/usr/bin/env bash
# P writes the picture on screen as a PNG named after the scene's size and a running number, in
# both window modes, never over an earlier run's file, with exactly its header and text chunks.
source "$(dirname "$0")/lib.sh"
CHUNKS="$(dirname "$0")/../tools/png_chunks.py"

# wait_for_file NAME: the snapshot appears, complete, within 30 s.
wait_for_file() {
    for _ in $(seq 1 150); do
        if [ -s "$WORK_DIR/$1" ] && python3 "$CHUNKS" "$WORK_DIR/$1" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.2
    done
    fail "$1 was not written (files: $(ls "$WORK_DIR"))"
}

# check_chunks NAME WIDTH HEIGHT: the chunks and their order, nothing else.
check_chunks() {
    local expected actual
    actual=$(python3 "$CHUNKS" "$WORK_DIR/$1" | uniq)
    expected=$(printf '%s\n' "IHDR $2 $3 8 2 0 0 0" "tEXt Title=$1" "tEXt Author=Prismhollow" \
        "zTXt Description=Kaleidoscope Snapshot" IDAT IEND)
    [ "$actual" = "$expected" ] || fail "chunks of $1:"$'\n'"$actual"
}

# rmse A B: the root mean square difference of two pictures, 0 (same) to 1.
rmse() {
    local report
    report=$(compare -metric RMSE "$1" "$2" null: 2>&1 || true)
    echo "$report" | sed 's/.*(\(.*\))/\1/'
}

# matches_screen NAME WINDOW: the file, decoded, is the window's picture the right way up. The
# mirrored figure looks much the same upside down, so the tests take snapshots with the mirror
# images off (M), when the discs crowd the lower half of the screen.
matches_screen() {
    local shot="$WORK_DIR/screen.png" flipped="$WORK_DIR/flipped.png" straight upside
    import -window "$2" "$shot"
    convert "$shot" -flip "$flipped"
    straight=$(rmse "$WORK_DIR/$1" "$shot")
    upside=$(rmse "$WORK_DIR/$1" "$flipped")
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK_DIR/$1" "$shot" "$KEEP_SHOTS/"
    echo "$1: distance to the screen $straight, to the screen upside down $upside"
    python3 -c "import sys; s, u = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if s < 0.15 and s * 1.8 < u else 1)" \
        "$straight" "$upside" || fail "$1 does not show the screen the right way up"
}

start_xvfb 1280x720
start_program
window=$(wait_for_window)
sleep 2
press "$window" m p
wait_for_file snap_1280_x_720_1.png
matches_screen snap_1280_x_720_1.png "$window"
press "$window" p
wait_for_file snap_1280_x_720_2.png
check_chunks snap_1280_x_720_2.png 1280 720

press "$window" F1
windowed=$(wait_for_window_change "$window")
sleep 1
press "$windowed" m p
wait_for_file snap_1272_x_656_3.png
check_chunks snap_1272_x_656_3.png 1272 656
matches_screen snap_1272_x_656_3.png "$windowed"
press "$windowed" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the first run ended with $EXIT_STATUS"

# A later run numbers from 1 again, so it must step over the earlier run's files.
before=$(md5sum "$WORK_DIR"/snap_1280_x_720_1.png "$WORK_DIR"/snap_1280_x_720_2.png)
start_program
window=$(wait_for_window)
press "$window" p
wait_for_file snap_1280_x_720_3.png
check_chunks snap_1280_x_720_3.png 1280 720
[ "$(md5sum "$WORK_DIR"/snap_1280_x_720_1.png "$WORK_DIR"/snap_1280_x_720_2.png)" = "$before" ] ||
    fail "an earlier snapshot was changed"
press "$window" Escape
wait_for_exit

# A directory the program may not write into: no file, no crash, and the number is used up.
# Root may write anywhere, so as root the program runs as nobody, from a copy that nobody can
# reach wherever the build tree lies.
readonly_dir="$WORK_DIR/readonly"
mkdir -p "$readonly_dir" "$WORK_DIR/home"
chmod 755 "$WORK_DIR"
cp "$PROGRAM" "$WORK_DIR/prismhollow"
chmod 555 "$readonly_dir"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$WORK_DIR/home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
(cd "$readonly_dir" && HOME="$WORK_DIR/home" exec "${run_as[@]}" "$WORK_DIR/prismhollow" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
window=$(wait_for_window)
press "$window" p
sleep 3
[ -z "$(ls -A "$readonly_dir")" ] || fail "a snapshot appeared in a read-only directory: $(ls "$readonly_dir")"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after a snapshot it could not write"
chmod 777 "$readonly_dir"
press "$window" p
for _ in $(seq 1 150); do
    [ -s "$readonly_dir/snap_1280_x_720_2.png" ] && break
    sleep 0.2
done
[ "$(ls -A "$readonly_dir")" = snap_1280_x_720_2.png ] ||
    fail "the snapshot after a failed one is not number 2: $(ls "$readonly_dir")"
press "$window" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with $EXIT_STATUS after a failed snapshot"

# A width whose rows are not a multiple of four bytes long.
kill "$XVFB_PID" && wait "$XVFB_PID" 2>/dev/null || true
start_xvfb 1366x768
start_program
window=$(wait_for_window)
sleep 1
press "$window" m p
wait_for_file snap_1366_x_768_1.png
check_chunks snap_1366_x_768_1.png 1366 768
[ "$(convert "$WORK_DIR/snap_1366_x_768_1.png" rgb:- | wc -c)" -eq $((1366 * 3 * 768)) ] ||
    fail "the rows are not 1366 × 3 bytes"
matches_screen snap_1366_x_768_1.png "$window"
press "$window" Escape
wait_for_exit
echo "snapshots: ok"
