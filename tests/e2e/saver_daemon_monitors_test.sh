#!/usr/bin/env bash
# The real X11 screen-saver daemon on a desktop of two monitors (Xorg's dummy driver): it starts
# one copy of the program per monitor, each drawing into the daemon's window on its monitor, both
# monitors show the figure, and both copies end when the user comes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/daemon_lib.sh"

start_xorg_monitors right -ac
start_daemon
blank_screen 2
# shellcheck disable=SC2086 # one geometry per monitor
wait_for_kaleidoscope 2 $MONITORS
unblank_screen
echo "saver daemon on two monitors: ok"
