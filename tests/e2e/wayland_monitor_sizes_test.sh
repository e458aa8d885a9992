#!/usr/bin/env bash
# The saver on two outputs of different sizes on a headless sway (1280x720, and 1024x768 beside it): each output's surface gets a figure of its own size, centred on it, and no pixel of the
# desktop's background shows. Ends on a key with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
DESKTOP_COLOUR=$BACKGROUND
start_sway 2 "output HEADLESS-2 mode 1024x768"$'\n'"xwayland disable"
trap cleanup EXIT

run_in_session /s
wait_for_windows "HEADLESS-1 1 1280x720"$'\n'"HEADLESS-2 1 1024x768"
MONITORS=$(sway_monitors HEADLESS-1 HEADLESS-2) until_picture layout_shot figures_on_monitors "$WORK_DIR/run/sizes.png"
press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status)"
echo "wayland monitor sizes: ok"
