#!/usr/bin/env bash
# The real X11 screen-saver daemon on a desktop of two monitors (Xorg's dummy driver): it starts
# one copy of the program per monitor, each drawing into the daemon's window on its monitor, both
# monitors show the figure, and both copies end when the user comes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/daemon_lib.sh"

start_xorg_monitors right -ac
start_daemon
blank_screen 2

# monitors_show_figure: each monitor shows the figure: black with coloured discs, not the
# daemon's plain black.
monitors_show_figure() {
    local monitor deviation
    import -window root "$WORK_DIR/blanked.png" 2>/dev/null || return 1
    for monitor in $MONITORS; do
        deviation=$(convert "$WORK_DIR/blanked.png" -crop "$monitor" +repage -format '%[fx:standard_deviation]' info:)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" || return 1
    done
}
shown=""
for _ in $(seq 1 120); do
    if monitors_show_figure; then
        shown=yes
        break
    fi
    [ "$(programs_running)" -eq 2 ] || fail "a copy of the program ended while the screen was blanked: $(tail -5 "$WORK_DIR/daemon.log")"
    sleep 0.5
done
[ -n "$shown" ] || fail "not every monitor shows the kaleidoscope"
ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
[ -z "$ids" ] || fail "the program made a window of its own: $ids"

unblank_screen
echo "saver daemon on two monitors: ok"
