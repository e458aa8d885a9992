#!/usr/bin/env bash
# The program under the real X11 screen-saver daemon (Debian's xscreensaver), set up by the
# README's steps: the daemon blanks the screen and the kaleidoscope fills it, drawn into the
# daemon's window (no window of the program's own), and the program ends within a few seconds of
# the user coming back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/daemon_lib.sh"

start_xvfb 640x480 -ac
start_daemon
blank_screen 1
wait_for_kaleidoscope 1
unblank_screen
echo "saver daemon: ok"
