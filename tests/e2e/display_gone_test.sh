#!/usr/bin/env bash
# The X server goes away under the program: for each way of starting it and each moment (starting
# up, drawing, rebuilding its window after F1, a SIGTERM at the same instant, snapshots waiting for
# their writer), it ends within 3 s (of its last snapshot written, where some wait) and never spins
# on; once it had drawn, with status 1 and one line naming the display, and the snapshots whose
# pixels it had read back are written whole. The racy moments run many times: a hang that shows
# once in ten runs shows here.
# The same on Wayland, the compositor (a headless sway) ended while the program starts up, shows
# its window or draws, with the program on SDL's Wayland driver: it ends with status 1 and the
# line naming the compositor's display.
source "$(dirname "$0")/lib.sh"
CHUNKS="$(dirname "$0")/../tools/png_chunks.py"
command -v xdotool >/dev/null 2>&1 || fail "xdotool is missing (tools/install-deps.sh test installs it)"

# FORM (arguments, "-" for none) MOMENT RUNS
CASES=(
    "- starting 10"
    "- drawing 2"
    "- rebuilding 10"
    "- terminated 10"
    "- snapshots 2"
    "--root starting 6"
    "--root drawing 2"
    "--root terminated 8"
    "/s starting 6"
    "/s drawing 2"
    "/s terminated 8"
)
# FORM MOMENT RUNS, on Wayland.
WAYLAND_CASES=(
    "- starting 6"
    "- showing 6"
    "- drawing 2"
    "/s starting 3"
    "/s showing 4"
    "/s drawing 2"
)

# now: milliseconds on the wall clock.
now() {
    local stamp=${EPOCHREALTIME/[.,]/}
    echo $((stamp / 1000))
}

# shows_picture: the root window shows something other than black.
shows_picture() {
    local mean
    mean=$(import -window root png:- 2>/dev/null | convert - -format '%[fx:mean]' info: 2>/dev/null || echo 0)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean"
}

wait_until_drawing() {
    for _ in $(seq 1 120); do
        shows_picture && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$1: the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.25
    done
    fail "$1: nothing was drawn for 30 s"
}

# published: the number of snapshot files in the work directory.
published() { find "$WORK_DIR" -maxdepth 1 -name 'snap_*.png' | wc -l; }

# wait_for_end WHAT [PROGRESS]: waits up to 3 s from `start` for the program to end; sets `status`
# to its exit status and `end` to when it ended, or leaves `status` empty. A program whose main
# thread has already left (a zombie while the kernel ends its other threads, which is slow on a
# loaded machine) ended in time, but must then be gone within 10 s more, or it counts as left
# spinning. PROGRESS, a command that prints a count, is work the program finishes before it ends
# (the snapshots waiting for the writer, which a busy machine writes slowly): each time the count
# grows the 3 s start again, so the program must end within 3 s of its last step of that work.
wait_for_end() {
    local what=$1 progress=${2:-} state done_so_far="" count
    status=""
    while :; do
        end=$(now)
        if [ -n "$progress" ]; then
            count=$($progress)
            [ -z "$done_so_far" ] || [ "$count" -le "$done_so_far" ] || start=$end
            done_so_far=$count
        fi
        state=$(awk '{print $3}' "/proc/$PROGRAM_PID/stat" 2>/dev/null || true)
        if [ "$state" = Z ] && [ $((end - start)) -lt 3000 ]; then
            for _ in $(seq 1 200); do
                kill -0 "$PROGRAM_PID" 2>/dev/null || break
                [ "$(awk '{print $3}' "/proc/$PROGRAM_PID/stat" 2>/dev/null)" = Z ] || break
                sleep 0.05
            done
            kill -0 "$PROGRAM_PID" 2>/dev/null &&
                fail "$what: the program's main thread left, but the program still runs 10 s later"
        fi
        if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            status=0
            wait "$PROGRAM_PID" || status=$?
            break
        fi
        [ $((end - start)) -lt 3000 ] || break
        sleep 0.05
    done
}

run_case() {
    local form=$1 moment=$2 run=$3 name="$1 $2 #$3" args=() killed=() window start killed_at end status before=0
    [ "$form" = - ] || args=("$form")
    rm -f "$WORK_DIR"/snap_*.png "$WORK_DIR"/.snap_*
    # Snapshots of a larger screen take the writer long enough that it falls behind a held P, also
    # on an idle machine, where at 800x600 it kept up with the key repeat now and then.
    local size=640x480
    [ "$moment" != snapshots ] || size=1280x960
    start_xvfb "$size"
    start_program "${args[@]}"
    killed=("$XVFB_PID")
    case "$moment" in
    starting)
        sleep "$(python3 -c "import random; print(random.uniform(0, 0.8))")"
        ;;
    drawing)
        wait_until_drawing "$name"
        ;;
    rebuilding)
        window=$(wait_for_window)
        wait_until_drawing "$name"
        press "$window" F1
        sleep "$(python3 -c "import random; print(random.uniform(0, 0.3))")"
        ;;
    terminated)
        wait_until_drawing "$name"
        killed+=("$PROGRAM_PID")
        ;;
    snapshots)
        # P held past the start of its key repeat: the writer falls behind, with frames read back
        # and waiting in its queue.
        window=$(wait_for_window)
        wait_until_drawing "$name"
        xdotool windowfocus --sync "$window" keydown p
        sleep 1.5
        before=$(published)
        ;;
    esac
    start=$(now)
    killed_at=$start
    kill "${killed[@]}"
    if [ "$moment" = snapshots ]; then
        wait_for_end "$name" published
    else
        wait_for_end "$name"
    fi
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    [ -n "$status" ] || fail "$name: the program still runs 3 s after its display went;" \
        "its threads: $(cat /proc/"$PROGRAM_PID"/task/*/stat 2>/dev/null | awk '{print $2, $3}' | sort | uniq -c | tr '\n' ' ')"
    PROGRAM_PID=""
    [ "$status" -lt 128 ] || fail "$name: the program ended by signal $((status - 128))"
    echo "$name: ended with $status after $((end - killed_at)) ms"
    if [ "$moment" != starting ] && [ "$moment" != terminated ]; then
        [ "$status" -eq 1 ] || fail "$name: ended with $status, not 1: $(cat "$WORK_DIR/stderr")"
        grep -qx "prismhollow: the connection to the display $DISPLAY was lost" "$WORK_DIR/stderr" ||
            fail "$name: no line names the lost display: $(cat "$WORK_DIR/stderr")"
    fi
    if [ "$moment" = snapshots ]; then
        local after file
        after=$(published)
        [ "$after" -gt "$before" ] || fail "$name: the snapshots waiting for the writer were lost ($before files before, $after after)"
        for file in "$WORK_DIR"/snap_*.png; do
            python3 "$CHUNKS" "$file" >/dev/null || fail "$name: $(basename "$file") is not a whole PNG"
        done
        [ -z "$(find "$WORK_DIR" -maxdepth 1 -name '.snap_*')" ] || fail "$name: a temporary file was left"
        echo "$name: $before snapshots written before the display went, $after in all"
    fi
}

# ---- Wayland ----------------------------------------------------------------------------------
# sway refuses to run as root: the compositor and the program run as the saver_user, with a
# runtime directory of their own and the program where that user can read it.
saver_user
STAGE=$(mktemp -d)
chmod 755 "$STAGE"
cp "$PROGRAM" "$STAGE/prismhollow"
RUNTIME_DIR=""
SWAY_PID=""
AS_USER=()
cleanup_wayland() {
    [ -z "$SWAY_PID" ] || kill -KILL "$SWAY_PID" 2>/dev/null || true
    cleanup
    rm -rf "$STAGE" "${RUNTIME_DIR:-}"
}
trap cleanup_wayland EXIT

# start_sway: a headless sway with one 640x480 output and no Xwayland; sets SWAY_PID,
# WAYLAND_DISPLAY, and AS_USER to run a command as the saver_user in the compositor's session.
start_sway() {
    RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$RUNTIME_DIR"
    AS_USER=(env -u DISPLAY HOME="$USER_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR")
    [ "$(id -u)" -ne 0 ] || AS_USER=(setpriv --reuid="$USER_NAME" --regid="$(id -g "$USER_NAME")" --clear-groups "${AS_USER[@]}")
    printf '%s\n' 'xwayland disable' 'output HEADLESS-1 resolution 640x480' >"$RUNTIME_DIR/sway.conf"
    [ "$(id -u)" -ne 0 ] || chown -R "$USER_NAME" "$RUNTIME_DIR"
    "${AS_USER[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway --config "$RUNTIME_DIR/sway.conf" >"$WORK_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    local socket
    for _ in $(seq 1 100); do
        for socket in "$RUNTIME_DIR"/wayland-[0-9]*; do
            if [ -S "$socket" ] && [[ "$socket" != *.lock ]]; then
                export WAYLAND_DISPLAY=${socket##*/}
                return 0
            fi
        done
        kill -0 "$SWAY_PID" 2>/dev/null || skip "sway cannot run here: $(tail -5 "$WORK_DIR/sway.log")"
        sleep 0.1
    done
    fail "sway opened no display: $(tail -5 "$WORK_DIR/sway.log")"
}

# output_shows_picture: sway's output shows something other than black.
output_shows_picture() {
    local mean
    mean=$("${AS_USER[@]}" grim -t png - 2>/dev/null | convert - -format '%[fx:mean]' info: 2>/dev/null || echo 0)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean"
}

run_wayland_case() {
    local form=$1 moment=$2 run=$3 name="wayland $1 $2 #$3" args=() variables=(SDL_VIDEODRIVER=wayland) start end status
    [ "$form" = - ] || args=("$form")
    # The program's protocol log tells when it makes its window.
    [ "$moment" != showing ] || variables+=(WAYLAND_DEBUG=client)
    start_sway
    (cd "$RUNTIME_DIR" && exec "${AS_USER[@]}" "${variables[@]}" "$STAGE/prismhollow" "${args[@]}" \
        >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
    case "$moment" in
    starting)
        sleep "$(python3 -c "import random; print(random.uniform(0.1, 0.8))")"
        ;;
    showing)
        # Ended as the program asks for its window's surface: sway, shutting down, never sends the
        # first configure event that SDL waits for before the window is shown.
        for _ in $(seq 1 3000); do
            grep -q 'wl_compositor@[0-9]*\.create_surface' "$WORK_DIR/stderr" && break
            sleep 0.005
        done
        ;;
    drawing)
        for _ in $(seq 1 120); do
            output_shows_picture && break
            kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$name: the program ended early: $(cat "$WORK_DIR/stderr")"
            sleep 0.25
        done
        output_shows_picture || fail "$name: nothing was drawn for 30 s"
        ;;
    esac
    # Ended as at a logout. While it shuts down, sway configures no new window: a program that shows
    # its window then is still waiting for that when the connection breaks. Timed from sway's end.
    kill "$SWAY_PID"
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_PID=""
    start=$(now)
    wait_for_end "$name"
    rm -rf "$RUNTIME_DIR"
    [ -n "$status" ] || fail "$name: the program still runs 3 s after its compositor went"
    PROGRAM_PID=""
    echo "$name: ended with $status after $((end - start)) ms"
    [ "$status" -eq 1 ] || fail "$name: ended with $status, not 1: $(cat "$WORK_DIR/stderr")"
    # A compositor gone before the program's window was made is a window that could not be made.
    if ! grep -qx "prismhollow: the connection to the display $WAYLAND_DISPLAY was lost" "$WORK_DIR/stderr"; then
        [ "$moment" != drawing ] && grep -qx "Error: Error Creating OpenGL Window" "$WORK_DIR/stderr" ||
            fail "$name: no line names the lost display: $(cat "$WORK_DIR/stderr")"
    fi
}

# run_table CASE_FUNCTION ENTRY...: runs each "FORM MOMENT RUNS" entry RUNS times.
run_table() {
    local case_function=$1 entry form moment runs run
    shift
    for entry in "$@"; do
        read -r form moment runs <<<"$entry"
        for run in $(seq 1 "$runs"); do
            "$case_function" "$form" "$moment" "$run"
        done
    done
}

run_table run_case "${CASES[@]}"
unset DISPLAY
# Where sway cannot run, the X11 cases above have run all the same.
for tool in sway grim; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh test installs it)"
done
run_table run_wayland_case "${WAYLAND_CASES[@]}"
echo "display gone: ok"
