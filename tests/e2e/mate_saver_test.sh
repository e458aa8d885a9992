#!/usr/bin/env bash
# The program under MATE's screen saver, installed from the package as a user would install it:
# mate-screensaver finds the entry among its screen savers through the menu system, and with the
# theme chosen (gsettings org.mate.screensaver, as its preferences dialog sets it),
# mate-screensaver-command --activate fills the screen with the kaleidoscope and --deactivate
# ends the program. The daemon runs on a session bus of its own, as an unprivileged user with a
# home of its own, on an X server that lets every local user in. Needs root to install the package.
source "$(dirname "$0")/lib.sh"

for tool in mate-screensaver:mate-screensaver dbus-run-session:dbus gsettings:libglib2.0-bin cpack:cmake; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        fail "${tool%%:*} is not installed (Debian package ${tool#*:}; tools/install-deps.sh test installs it)"
done
may_install_package
build_package
install_package

HACK=/usr/libexec/xscreensaver/prismhollow
saver_user
start_xvfb 640x480 -ac

# mate_session COMMAND...: runs it as the user with MATE's environment and settings kept in the
# user's home; the daemon's session bus, once it runs, is the one in $USER_HOME/bus.
mate_session() {
    local bus=""
    [ ! -s "$USER_HOME/bus" ] || bus=$(cat "$USER_HOME/bus")
    as_user env XDG_CURRENT_DESKTOP=MATE XDG_CONFIG_HOME="$USER_HOME/.config" XDG_CACHE_HOME="$USER_HOME/.cache" \
        GSETTINGS_BACKEND=keyfile ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} "$@"
}
mate_session gsettings set org.mate.screensaver mode "'single'"
mate_session gsettings set org.mate.screensaver themes "['screensavers-prismhollow']"
mate_session gsettings set org.mate.screensaver lock-enabled false

DAEMON_PID=""
cleanup_mate() {
    if [ -n "$DAEMON_PID" ]; then
        mate_session mate-screensaver-command --exit >/dev/null 2>&1 || true
        sleep 1
        kill "$DAEMON_PID" 2>/dev/null || true
    fi
    cleanup
}
trap cleanup_mate EXIT

# shellcheck disable=SC2016  # expanded by the session's shell
mate_session dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/bus.new" && mv "$HOME/bus.new" "$HOME/bus" &&
    exec mate-screensaver --no-daemon --debug' >"$WORK_DIR/daemon.log" 2>&1 &
DAEMON_PID=$!
# The session bus exists once the session's shell has written its address.
mate_query() { [ -s "$USER_HOME/bus" ] && mate_session mate-screensaver-command --query; }
daemon_answers mate_query

mate_session mate-screensaver-command --activate >/dev/null || fail "the daemon would not blank the screen"
hack_starts "$WORK_DIR/daemon.log"
hack_fills_screen "$WORK_DIR/daemon.log"

mate_session mate-screensaver-command --deactivate >/dev/null || fail "the daemon would not unblank the screen"
hack_ends
echo "MATE screen saver: ok"
