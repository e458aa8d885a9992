#!/usr/bin/env bash
# The saver's monitors setting on two outputs of a headless sway (1280x720 each, side by side):
# "main" (here a switch) shows the figure on the first output and leaves the second black, not the
# desktop's background; "span" (here from the settings file) lays one figure centred on the layout
# of both. Each ends on a key with 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
start_sway 2 "xwayland disable"
trap cleanup EXIT
FIRST=1280x720+0+0
SECOND=1280x720+1280+0
LAYOUT=2560x720+0+0

# main_shows SHOT: the figure, centred, on the first output; every pixel of the second black.
main_shows() {
    MONITORS=$FIRST each_monitor_shows_figure "$1" "$BACKGROUND"
    local lit
    lit=$(convert "$1" -crop "$SECOND" +repage -alpha off -threshold 0 -format '%[fx:round(w*h*mean)]' info:)
    [ "$lit" -eq 0 ] || fail "main: $lit pixels of the second output are not black"
}

# span_shows SHOT: one figure centred on the whole layout, the background nowhere.
span_shows() { MONITORS=$LAYOUT each_monitor_shows_figure "$1" "$BACKGROUND"; }

# until_shot CHECK SHOT: grim's pictures of the whole layout, a second apart, until CHECK accepts
# one; the first picture begun 60 s or more after the start that CHECK refuses fails the test with
# CHECK's verdict.
until_shot() {
    local check=$1 shot=$2 deadline=$((SECONDS + 60)) began
    while :; do
        began=$SECONDS
        as_session_user grim "$shot" || fail "grim could not take the layout"
        ("$check" "$shot") >/dev/null 2>&1 && return 0
        if [ "$began" -ge "$deadline" ]; then
            "$check" "$shot"
            fail "$check accepted a picture it had refused"
        fi
        [ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended early: $(cat "$WORK_DIR/run/stderr")"
        sleep 1
    done
}

mkdir -p "$USER_HOME/.config/prismhollow"
chmod -R 755 "$USER_HOME/.config"
# choice|the saver's arguments (none: the choice is in the settings file)|its check
while IFS='|' read -r choice arguments check; do
    rm -f "$USER_HOME/.config/prismhollow/prismhollow.conf"
    if [ -z "$arguments" ]; then
        printf 'monitors = %s\n' "$choice" >"$USER_HOME/.config/prismhollow/prismhollow.conf"
        arguments=/s
    fi
    run_in_session "$arguments"
    wait_for_windows "HEADLESS-1 1 1280x720 csd"$'\n'"HEADLESS-2 1 1280x720 csd"
    until_shot "$check" "$WORK_DIR/run/$choice.png"
    press_until '[ -s "$WORK_DIR/run/status" ]' -k space
    [ "$(program_status)" = 0 ] || fail "$choice: a key ended the saver with $(program_status)"
done <<'CASES'
main|/s --monitors main|main_shows
span||span_shows
CASES
echo "wayland monitors: ok"
