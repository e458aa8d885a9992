#!/usr/bin/env bash
# The program under the real X11 screen-saver daemon (Debian's xscreensaver), set up as a user
# would set it up: the daemon blanks the screen and the kaleidoscope fills it, drawn into the
# daemon's window (no window of the program's own), and the program ends within a few seconds of
# the user coming back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/daemon_lib.sh"

start_xvfb 640x480 -ac
start_daemon
blank_screen 1

# The whole screen shows the kaleidoscope: black with coloured discs, not the daemon's plain black.
shown=""
for _ in $(seq 1 120); do
    deviation=$(import -window root png:- 2>/dev/null | convert - -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
    if python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation"; then
        shown=yes
        break
    fi
    program_running || fail "the program ended while the screen was blanked: $(tail -5 "$WORK_DIR/daemon.log")"
    sleep 0.5
done
[ -n "$shown" ] || fail "the blanked screen shows no kaleidoscope (deviation $deviation)"
ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
[ -z "$ids" ] || fail "the program made a window of its own: $ids"

unblank_screen
echo "saver daemon: ok"
