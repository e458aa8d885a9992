#!/usr/bin/env bash
# The program under the real X11 screen-saver daemon (Debian's xscreensaver), set up as the README
# tells a user with no ~/.xscreensaver yet: installed, then prismhollow-add-to-xscreensaver run
# once, then chosen from the list (here by its number, as xscreensaver-command -select does
# what choosing it in xscreensaver-settings and previewing does). The daemon blanks the screen
# and the kaleidoscope fills it, drawn into the daemon's window (no window of the program's own),
# and the program ends within a few seconds of the user coming back. The daemon runs as an
# unprivileged user with a home of its own, on an X server that lets every local user in.
source "$(dirname "$0")/lib.sh"

command -v xscreensaver >/dev/null 2>&1 || skip "xscreensaver is not installed (tools/install-deps.sh test installs it)"

saver_user
# The build is installed where the daemon's user can read it (the build tree may be closed to it).
STAGE=$(mktemp -d)
chmod 755 "$STAGE"
stage_install "$STAGE"
HACK=$STAGE/usr/bin/prismhollow
DAEMON_PID=""
cleanup_daemon() {
    if [ -n "$DAEMON_PID" ]; then
        as_user xscreensaver-command -exit >/dev/null 2>&1 || true
        sleep 1
        kill "$DAEMON_PID" 2>/dev/null || true
    fi
    rm -rf "$STAGE"
    cleanup
}
trap cleanup_daemon EXIT

start_xvfb 640x480 -ac

as_user "$STAGE/usr/bin/prismhollow-add-to-xscreensaver" >"$WORK_DIR/add.log" 2>&1 ||
    fail "prismhollow-add-to-xscreensaver failed: $(cat "$WORK_DIR/add.log")"
# Its number in the list: the list's last entry.
number=$(awk '/^programs:/ { listing = 1; next }
              listing { line = $0; sub(/(\\n)?\\?[ \t]*$/, "", line); if (line ~ /[^ \t]/) count++; if ($0 !~ /\\$/) exit }
              END { print count }' "$USER_HOME/.xscreensaver")
grep -q "GL:[[:space:]]*$HACK --root" "$USER_HOME/.xscreensaver" || fail "the list does not have the program: $(tail -3 "$USER_HOME/.xscreensaver")"

as_user xscreensaver -no-splash >"$WORK_DIR/daemon.log" 2>&1 &
DAEMON_PID=$!
daemon_answers as_user xscreensaver-command -time

as_user xscreensaver-command -select "$number" >/dev/null || fail "the daemon would not run screen saver $number"
hack_starts "$WORK_DIR/daemon.log"
hack_fills_screen "$WORK_DIR/daemon.log"

as_user xscreensaver-command -deactivate >/dev/null || fail "the daemon would not unblank the screen"
hack_ends
grep -i "prismhollow.*\(exited\|crashed\|signal\)" "$WORK_DIR/daemon.log" | grep -v "SIGTERM\|exited with status 0" &&
    fail "the daemon reports a bad end: $(tail -5 "$WORK_DIR/daemon.log")"
echo "saver daemon: ok"
