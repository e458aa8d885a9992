# Shared steps of the tests of the Windows program under Wine: the skip where the cross toolchain
# or the program is missing (never in CI), a throwaway Wine prefix on a private Xvfb, and bounded
# waits and key presses. Sourced by the windows_*_test.sh scripts after SOURCE_DIR is set; sources
# lib.sh itself. The tests are registered with the normal build only: the Windows program does not
# depend on the Linux build, so the sanitizer build's run would only repeat them.

WINDOWS_DIR=${PRISM_WINDOWS_DIR:-$SOURCE_DIR/build-windows}
WINDOWS_PROGRAM=${PRISM_WINDOWS_PROGRAM:-$WINDOWS_DIR/prismhollow.exe}

source "$SOURCE_DIR/tests/e2e/lib.sh"

command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
    skip "the Windows toolchain is not installed ('make windows' installs it and builds the program)"
for tool in wine wineboot wineserver Xvfb xdotool xwininfo xev pngcheck python3 timeout import convert; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh windows installs it)"
done
[ -f "$WINDOWS_PROGRAM" ] || skip "$WINDOWS_PROGRAM is not built ('make windows' builds it)"

# A throwaway Wine prefix and home, so nothing lands in the user's own; no Mono or Gecko
# installers (they would ask through a dialog), no desktop menu entries, no debug output.
export WINEPREFIX=$WORK_DIR/wineprefix
export HOME=$WORK_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
mkdir -p "$HOME"

cleanup_wine() {
    # Ends every process of the throwaway prefix (the program included) before the rest goes.
    timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
    cleanup
}
trap cleanup_wine EXIT

# waits SECONDS CONDITION...: true once the condition holds, false when the time runs out.
waits() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

one_window() {
    local ids
    ids=$(timeout 10 xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
    [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ] && echo "$ids" >"$WORK_DIR/window"
}

# window_shows WHAT: the program, started as WHAT says, shows its one window (one_window) within
# 120 s. Fails at once when the program ends first, with its status, and on the deadline with the
# windows and the Wine processes there are, since Wine itself says nothing here.
window_shows() {
    rm -f "$WORK_DIR/window"
    waits 120 window_or_end || fail "$1: no single window in 120 s; windows named Prismhollow:" \
        "$(timeout 10 xdotool search --name '^Prismhollow$' 2>/dev/null | tr '\n' ' ')," \
        "Wine's processes: $(pgrep -a -f 'wine|\.exe|\.scr' | cut -c1-100 | tr '\n' ';')"
    [ -s "$WORK_DIR/window" ] && return 0
    wine_exit_status "$1"
    fail "$1: the program ended with $EXIT_STATUS before its window showed: $(cat "$WORK_DIR/stderr")"
}

window_or_end() { one_window || program_ended; }

# press_key WINDOW KEY: a real key press with the window focused, neither step waiting forever.
press_key() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "the window $1 did not take the focus"
    timeout 10 xdotool key --delay 120 "$2" || fail "xdotool could not press $2"
}

# start_wine WIDTHxHEIGHT: a private Xvfb of that size and a fresh Wine prefix on it.
start_wine() {
    start_xvfb "$1"
    make_wine_prefix
}

# make_wine_prefix: a fresh Wine prefix on the X server in DISPLAY.
make_wine_prefix() {
    timeout -k 10 300 wineboot -i >"$WORK_DIR/wineboot.log" 2>&1 ||
        fail "the Wine prefix could not be made: $(tail -5 "$WORK_DIR/wineboot.log")"
    # A crash must end the program at once, not wait behind Wine's crash dialog.
    timeout -k 10 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >"$WORK_DIR/reg.log" 2>&1 || fail "the crash dialog could not be turned off: $(cat "$WORK_DIR/reg.log")"
}

program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }

# wine_exit_status WHAT: waits up to 30 s for the program to end and sets EXIT_STATUS. Waited for
# here, in this shell: a command substitution's subshell cannot collect the status of a child that
# ends while it waits.
wine_exit_status() {
    waits 30 program_ended || fail "$1 did not end the program"
    EXIT_STATUS=0
    wait "$PROGRAM_PID" || EXIT_STATUS=$?
    PROGRAM_PID=""
}
