#!/usr/bin/env bash
# The saver's monitors setting on two outputs of a headless sway (1280x720 each, side by side):
# "each" (the default) shows the same frame on both outputs, pixel for pixel; "main" (here a
# switch) shows the figure on the first output and leaves the second black, not the desktop's
# background; "span" (here from the settings file) lays one figure centred on the layout of both.
# Each ends on a key with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
DESKTOP_COLOUR=$BACKGROUND
start_sway 2 "xwayland disable"
trap cleanup EXIT

mkdir -p "$USER_HOME/.config/prismhollow"
chmod -R 755 "$USER_HOME/.config"
# choice|the saver's arguments (none: the choice is in the settings file)|the monitors its check
# judges, the main one first|the check
while IFS='|' read -r choice arguments monitors check; do
    rm -f "$USER_HOME/.config/prismhollow/prismhollow.conf"
    if [ -z "$arguments" ]; then
        printf 'monitors = %s\n' "$choice" >"$USER_HOME/.config/prismhollow/prismhollow.conf"
        arguments=/s
    fi
    run_in_session "$arguments"
    wait_for_windows "HEADLESS-1 1 1280x720"$'\n'"HEADLESS-2 1 1280x720"
    MONITORS=$monitors until_picture layout_shot "$check" "$WORK_DIR/run/$choice.png"
    press_until '[ -s "$WORK_DIR/run/status" ]' -k space
    [ "$(program_status)" = 0 ] || fail "$choice: a key ended the saver with $(program_status)"
done <<'CASES'
each|/s|1280x720+0+0 1280x720+1280+0|same_figure_on_monitors
main|/s --monitors main|1280x720+0+0 1280x720+1280+0|main_monitor_only
span||2560x720+0+0|figures_on_monitors
CASES
echo "wayland monitors: ok"
