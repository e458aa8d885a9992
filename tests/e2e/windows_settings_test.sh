#!/usr/bin/env bash
# The screen saver's settings under Wine: /c opens a dialog centred on the primary monitor; OK
# stores what it shows under HKCU\Software\Prismhollow (read back with `wine reg query`), the
# monitors list included, Cancel stores nothing; /s starts with what is stored (Mirrors 0: a
# single copy, Wedges 24: a 12-fold figure, Glow 0: no glow in the picture), a switch beside /s
# wins over what is stored, and a value of another type or out of range starts with the default. Skipped where the
# Windows cross toolchain or program is missing, never in CI.

SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

SAVER=$WINDOWS_DIR/prismhollow.scr
[ -f "$SAVER" ] || skip "$SAVER is not built ('make windows' builds it)"
KEY='HKCU\Software\Prismhollow'

start_saver() {
    (cd "$WORK_DIR" && exec timeout -k 10 300 wine "$SAVER" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
}

# stored NAME: the value as `wine reg query` shows it ("REG_DWORD 0x18"), or "none".
stored() {
    local line
    line=$(timeout -k 10 60 wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | grep -w "$1" || true)
    if [ -z "$line" ]; then
        echo none
    else
        echo "$line" | awk '{print $2, $3}'
    fi
}

all_stored() { echo "$(stored Glow) / $(stored Mirrors) / $(stored Wedges) / $(stored Monitors)"; }

# Wine's reg can stall on a busy machine and end silently at its timeout: it is tried again.
store() {
    local try
    for try in 1 2 3; do
        timeout -k 10 60 wine reg add "$KEY" /v "$1" /t "$2" /d "$3" /f >"$WORK_DIR/reg.log" 2>&1 && return 0
    done
    fail "could not store $1 in three tries: $(cat "$WORK_DIR/reg.log")"
}

# forget_all: nothing stored, as checked afterwards: `reg delete` also fails where there is nothing
# to delete, so its status tells nothing, and a value left over from an earlier step would decide
# the next one (a Glow 0 once left the glow off where it was to be on).
forget_all() {
    local try
    for try in 1 2 3; do
        timeout -k 10 60 wine reg delete "$KEY" /f >/dev/null 2>&1 || true
        [ "$(all_stored)" = "none / none / none / none" ] && return 0
    done
    fail "the stored settings stay after $try deletions: $(all_stored)"
}

# open_dialog: /c, and its window in DIALOG once it shows.
open_dialog() {
    start_saver /c
    window_shows "/c"
    DIALOG=$(cat "$WORK_DIR/window")
    sleep 1
}

# press_keys KEY...: each in turn to the dialog.
press_keys() {
    local key
    for key in "$@"; do
        press_key "$DIALOG" "$key"
    done
}

closed_with_zero() {
    wine_exit_status "$1"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$1 ended /c with $EXIT_STATUS"
}

expect_stored() {
    local actual
    actual=$(all_stored)
    [ "$actual" = "$1" ] || fail "$2: stored '$actual', not '$1'"
}

# saver_shows EXPECTED GLOW WHAT [SWITCH...]: /s, with the switches beside it, and what is stored
# now; its figure and glow (on, off or unjudged), ended by the pointer.
saver_shows() {
    xdotool mousemove 640 360
    start_saver /s "${@:4}"
    window_shows "$3: /s"
    sleep 3
    figure_repeats "$1" "$3" 720x720+280+0
    # The glow is judged above the logo strip.
    [ "$2" = unjudged ] || glow_shows "$2" "$3" 1280x640+0+0 640 360
    xdotool mousemove 700 400
    wine_exit_status "$3: the pointer"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$3: /s ended with $EXIT_STATUS"
}

start_wine 1280x720

# /c with nothing stored: the defaults shown; the first box (glow) ticked off with Space, OK with
# Return stores all three.
open_dialog
read -r x y width height < <(geometry "$DIALOG")
[ "$width" -lt 640 ] && [ "$height" -lt 360 ] || fail "the dialog is not small (${width}x${height})"
centre_x=$((x + width / 2))
centre_y=$((y + height / 2))
[ "$centre_x" -ge 630 ] && [ "$centre_x" -le 650 ] && [ "$centre_y" -ge 340 ] && [ "$centre_y" -le 380 ] ||
    fail "the dialog is not centred on the screen: $x $y ${width}x${height}"
press_keys space Return
closed_with_zero "OK"
expect_stored "REG_DWORD 0x0 / REG_DWORD 0x1 / REG_DWORD 0x0 / REG_DWORD 0x0" "glow unticked, OK"

# The dialog shows what is stored; the mirrors unticked and the last count (24) chosen, OK.
open_dialog
press_keys Tab space Tab End Return
closed_with_zero "OK"
expect_stored "REG_DWORD 0x0 / REG_DWORD 0x0 / REG_DWORD 0x18 / REG_DWORD 0x0" "mirrors unticked and 24 chosen, OK"

# The monitors list: its last entry, the main monitor only, OK.
open_dialog
press_keys Tab Tab Tab End Return
closed_with_zero "OK"
expect_stored "REG_DWORD 0x0 / REG_DWORD 0x0 / REG_DWORD 0x18 / REG_DWORD 0x2" "main monitor chosen, OK"

# The frames a second: the field's number typed over, OK; one beyond the range is stored as the
# range's end.
open_dialog
press_keys Tab Tab Tab Tab 6 0 Return
closed_with_zero "OK"
[ "$(stored Fps)" = "REG_DWORD 0x3c" ] || fail "60 in the frames field, OK: stored $(stored Fps)"
open_dialog
press_keys Tab Tab Tab Tab 5 0 0 Return
closed_with_zero "OK"
[ "$(stored Fps)" = "REG_DWORD 0x90" ] || fail "500 in the frames field, OK: stored $(stored Fps), not 144"

# Cancel stores nothing, whatever was changed.
open_dialog
press_keys space Tab space Tab Home Tab Home Escape
closed_with_zero "Cancel"
expect_stored "REG_DWORD 0x0 / REG_DWORD 0x0 / REG_DWORD 0x18 / REG_DWORD 0x2" "changes, then Cancel"

# /s reads the stored values.
forget_all
store Mirrors REG_DWORD 0
# (A single copy off the centre leaves too little room for the glow's halo to be judged.)
saver_shows one unjudged "Mirrors 0"
forget_all
store Wedges REG_DWORD 24
saver_shows 12 on "Wedges 24"
forget_all
store Glow REG_DWORD 0
saver_shows many off "Glow 0"
# A switch beside /s wins over what is stored.
forget_all
store Wedges REG_DWORD 20
saver_shows 12 unjudged "Wedges 20 and /s --wedges 24" --wedges 24

# Values of another type or out of range count as their defaults: glow and mirrors on, wedges
# changing.
forget_all
store Mirrors REG_SZ 0
store Wedges REG_DWORD 24
saver_shows 12 on "Mirrors as a string"
forget_all
store Mirrors REG_DWORD 2
store Wedges REG_DWORD 13
store Glow REG_BINARY 00
saver_shows many on "Mirrors 2, Wedges 13, Glow binary"
echo "windows settings: ok"
