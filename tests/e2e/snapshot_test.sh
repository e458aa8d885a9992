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

# coarse PICTURE OUT [convert options]: the picture as averages of 32 x 18 cells.
coarse() {
    local picture=$1 out=$2
    shift 2
    convert "$picture" -scale '32x18!' "$@" "$out"
}

# snapshot_shows_screen WINDOW NAME: with the mirror images turned off (the mirrored figure looks
# much the same upside down; unmirrored, the discs crowd the lower half of the screen), P writes
# NAME, which is the window's picture the right way up. The discs keep moving while the file is
# written, more so on a busy machine, so the screen is grabbed just before and just after P and
# compared as coarse averages, where the drift of small shapes blurs away and the layout stays.
# A black, garbled or upside-down file is no nearer to the screen than to the screen upside down.
snapshot_shows_screen() {
    local window=$1 name=$2 straight=1 upside=1 distance shot
    press "$window" m
    sleep 1
    import -window "$window" "$WORK_DIR/before.png"
    press "$window" p
    import -window "$window" "$WORK_DIR/after.png"
    wait_for_file "$name"
    coarse "$WORK_DIR/$name" "$WORK_DIR/snap-coarse.png"
    for shot in before after; do
        coarse "$WORK_DIR/$shot.png" "$WORK_DIR/$shot-coarse.png"
        coarse "$WORK_DIR/$shot.png" "$WORK_DIR/$shot-flipped.png" -flip
        distance=$(rmse "$WORK_DIR/snap-coarse.png" "$WORK_DIR/$shot-coarse.png")
        straight=$(python3 -c "import sys; print(min(map(float, sys.argv[1:])))" "$straight" "$distance")
        distance=$(rmse "$WORK_DIR/snap-coarse.png" "$WORK_DIR/$shot-flipped.png")
        upside=$(python3 -c "import sys; print(min(map(float, sys.argv[1:])))" "$upside" "$distance")
    done
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK_DIR/$name" "$WORK_DIR/before.png" "$WORK_DIR/after.png" "$KEEP_SHOTS/"
    echo "$name: distance to the screen $straight, to the screen upside down $upside"
    python3 -c "import sys; s, u = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if s < 0.2 and s * 2 < u else 1)" \
        "$straight" "$upside" || fail "$name does not show the screen the right way up"
}

start_xvfb 1280x720
start_program
window=$(wait_for_window)
wait_for_picture "$window"
snapshot_shows_screen "$window" snap_1280_x_720_1.png
press "$window" p
wait_for_file snap_1280_x_720_2.png
check_chunks snap_1280_x_720_2.png 1280 720

press "$window" F1
windowed=$(wait_for_window_change "$window")
wait_for_picture "$windowed"
snapshot_shows_screen "$windowed" snap_1272_x_656_3.png
check_chunks snap_1272_x_656_3.png 1272 656
press "$windowed" Escape
wait_for_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the first run ended with $EXIT_STATUS"

# A later run numbers from 1 again, so it must step over the earlier run's files.
before=$(md5sum "$WORK_DIR"/snap_1280_x_720_1.png "$WORK_DIR"/snap_1280_x_720_2.png)
start_program
window=$(wait_for_window)
wait_for_picture "$window"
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
wait_for_picture "$window"
press "$window" p
# The attempt is over once the program has said so; a busy machine may take a while to get there.
for _ in $(seq 1 150); do
    ! grep -q "could not write snapshot" "$WORK_DIR/stderr" || break
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.2
done
[ -z "$(ls -A "$readonly_dir")" ] || fail "a snapshot appeared in a read-only directory: $(ls "$readonly_dir")"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after a snapshot it could not write"
# One line of the program's own names the file and the reason, and libpng says nothing.
grep -qx "prismhollow: could not write snapshot snap_1280_x_720_1.png: Permission denied" "$WORK_DIR/stderr" &&
    [ "$(grep -ci 'snapshot\|png' "$WORK_DIR/stderr")" -eq 1 ] ||
    fail "not one line naming the file and the reason: $(cat "$WORK_DIR/stderr")"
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
wait_for_picture "$window"
snapshot_shows_screen "$window" snap_1366_x_768_1.png
check_chunks snap_1366_x_768_1.png 1366 768
[ "$(convert "$WORK_DIR/snap_1366_x_768_1.png" rgb:- | wc -c)" -eq $((1366 * 3 * 768)) ] ||
    fail "the rows are not 1366 × 3 bytes"
press "$window" Escape
wait_for_exit
echo "snapshots: ok"
