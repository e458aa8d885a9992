#!/usr/bin/env bash
# Under Wine, the Windows preview (/p inside the tests' stand-in settings dialog, preview_host)
# draws nothing while the dialog is minimised or hidden, and draws again once it is restored or
# shown. Wine shows nothing of a child window that another process draws, and the program's buffer
# swaps cannot be counted from outside there, so the preview's CPU time tells: next to none while
# nobody can see it, a second's worth again soon after. Skipped where the Windows cross toolchain
# or program is missing, never in CI.

SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

SAVER=$WINDOWS_DIR/prismhollow.scr
HOST=$WINDOWS_DIR/preview_host.exe
SHOW_HOST=$WINDOWS_DIR/show_host.exe
[ -f "$SAVER" ] && [ -f "$HOST" ] && [ -f "$SHOW_HOST" ] ||
    skip "$SAVER, $HOST or $SHOW_HOST is not built ('make windows' builds them)"

start_wine 640x480
(cd "$WORK_DIR" && exec timeout -k 10 300 wine "$HOST" "$(winepath -w "$SAVER")" >"$WORK_DIR/host" 2>"$WORK_DIR/stderr") &
PROGRAM_PID=$!
# The host's lines, without the carriage returns of Windows' text output.
host_line() { tr -d '\r' 2>/dev/null <"$WORK_DIR/host" | grep "^$1 "; }
child_ready() { host_line child >/dev/null; }
waits 120 child_ready || fail "the preview made no window inside the host's: $(cat "$WORK_DIR/stderr")"

# The preview's process: the one started with /p in this test's own Wine prefix (other tests may
# run the same program in theirs).
find_preview() {
    local pid
    for pid in $(pgrep -f 'prismhollow\.scr /p ' || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid" >"$WORK_DIR/preview"
            return 0
        fi
    done
    return 1
}
waits 60 find_preview || fail "no process of the preview: $(pgrep -af prismhollow | cut -c1-100 | tr '\n' ';')"
PREVIEW_PID=$(cat "$WORK_DIR/preview")
TICKS=$(getconf CLK_TCK)

# cpu_ticks: the CPU time all the preview's threads have used so far, in clock ticks (the fields
# after the command's name in /proc/PID/stat: user time 12th, system time 13th).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$PREVIEW_PID/stat" 2>/dev/null) || fail "the preview ended: $(cat "$WORK_DIR/host")"
    echo "${stat##*) }" | awk '{ print $12 + $13 }'
}

# set_host STATE: the dialog hidden, shown, minimised or restored from outside.
set_host() {
    timeout -k 5 60 wine "$SHOW_HOST" "$1" >"$WORK_DIR/show_host.log" 2>&1 ||
        fail "the host could not be made to $1: $(cat "$WORK_DIR/show_host.log")"
}

# draws_again WHAT: within 60 s the preview uses a second of CPU time more: it draws again.
draws_again() {
    local from now
    from=$(cpu_ticks)
    for _ in $(seq 1 300); do
        now=$(cpu_ticks)
        [ $((now - from)) -ge "$TICKS" ] && return 0
        sleep 0.2
    done
    fail "$1: the preview drew nothing again within 60 s ($(((now - from) * 1000 / TICKS)) ms of CPU)"
}

# rests WHAT: over 6 s, after 2 s for what was under way to end, the preview uses less than 5 % of
# a core (drawing, it uses about half of one).
rests() {
    local from to used
    sleep 2
    from=$(cpu_ticks)
    sleep 6
    to=$(cpu_ticks)
    used=$(((to - from) * 1000 / TICKS))
    [ "$used" -lt 300 ] || fail "$1: the preview used $used ms of CPU in 6 s while nobody could see it"
    echo "$1: $used ms of CPU in 6 s"
}

draws_again "the preview, shown"
set_host minimise
rests "the host minimised"
set_host restore
draws_again "the host restored"
set_host hide
rests "the host hidden"
set_host show
draws_again "the host shown again"
echo "windows preview rest: ok"
