# The real X11 screen-saver daemon (Debian's xscreensaver), set up as the README tells a user
# with no ~/.xscreensaver yet: the program installed, prismhollow-add-to-xscreensaver run once,
# then chosen from the list (here by its number: xscreensaver-command -select does what choosing
# it in xscreensaver-settings does). The daemon refuses to run hacks as root, so it runs as an
# unprivileged user with a home of its own, on an X server that lets every local user in (-ac).
# Sourced by the saver_daemon*_test.sh scripts after lib.sh.

command -v xscreensaver >/dev/null 2>&1 || fail "xscreensaver is not installed (tools/install-deps.sh test installs it)"

saver_user
# The build is installed where the daemon's user can read it (the build tree may be closed to it).
STAGE=$(mktemp -d)
chmod 755 "$STAGE"
stage_install "$STAGE"
HACK=$STAGE/usr/bin/prismhollow
DAEMON_PID=""
cleanup_daemon() {
    if [ -n "$DAEMON_PID" ]; then
        as_user xscreensaver-command -exit >/dev/null 2>&1 || true
        sleep 1
        kill "$DAEMON_PID" 2>/dev/null || true
    fi
    rm -rf "$STAGE"
    cleanup
}
trap cleanup_daemon EXIT

# start_daemon: the program added to the user's list, then the daemon on the X server in
# DISPLAY, answering commands.
start_daemon() {
    as_user "$STAGE/usr/bin/prismhollow-add-to-xscreensaver" >"$WORK_DIR/add.log" 2>&1 ||
        fail "prismhollow-add-to-xscreensaver failed: $(cat "$WORK_DIR/add.log")"
    grep -q "GL:[[:space:]]*$HACK --root" "$USER_HOME/.xscreensaver" ||
        fail "the list does not have the program: $(tail -3 "$USER_HOME/.xscreensaver")"
    # Its number in the list: the list's last entry.
    HACK_NUMBER=$(awk '/^programs:/ { listing = 1; next }
                       listing { line = $0; sub(/(\\n)?\\?[ \t]*$/, "", line); if (line ~ /[^ \t]/) count++; if ($0 !~ /\\$/) exit }
                       END { print count }' "$USER_HOME/.xscreensaver")
    as_user xscreensaver -no-splash >"$WORK_DIR/daemon.log" 2>&1 &
    DAEMON_PID=$!
    daemon_answers as_user xscreensaver-command -time
}

# programs_running: how many copies of the program the daemon runs.
programs_running() { pgrep -c -u "$USER_NAME" -f "^$HACK --root" || true; }
program_running() { [ "$(programs_running)" -gt 0 ]; }

# blank_screen COPIES: the daemon blanks the screen with the program and runs that many copies,
# counted twice half a second apart: a copy the daemon is replacing may still be ending a moment.
blank_screen() {
    as_user xscreensaver-command -select "$HACK_NUMBER" >/dev/null ||
        fail "the daemon would not run screen saver $HACK_NUMBER"
    local deadline=$((SECONDS + 20)) settled=0
    while [ "$SECONDS" -lt "$deadline" ]; do
        if [ "$(programs_running)" -eq "$1" ]; then
            settled=$((settled + 1))
            [ "$settled" -ge 2 ] && return 0
        else
            settled=0
        fi
        sleep 0.5
    done
    fail "the daemon runs $(programs_running) copies of the program, not $1:" \
        "$(pgrep -a -u "$USER_NAME" -f "^$HACK --root" | tr '\n' ';') $(tail -5 "$WORK_DIR/daemon.log")"
}

# unblank_screen: the user comes back; every copy of the program ends within 5 s, and well.
unblank_screen() {
    as_user xscreensaver-command -deactivate >/dev/null || fail "the daemon would not unblank the screen"
    for _ in $(seq 1 25); do
        program_running || break
        sleep 0.2
    done
    if program_running; then
        # What the copies left are doing, and whether they are slow or stuck.
        local copies
        copies=$(pgrep -u "$USER_NAME" -f "^$HACK --root" | tr '\n' ',')
        ps -o pid=,stat=,wchan:32=,etime=,time= -p "${copies%,}" >&2 || true
        for _ in $(seq 1 50); do
            program_running || break
            sleep 0.2
        done
        fail "the program still ran 5 s after the screen was unblanked ($(programs_running) copies still after 15 s);" \
            "the daemon's log ends: $(tail -5 "$WORK_DIR/daemon.log")"
    fi
    grep -i "prismhollow.*\(exited\|crashed\|signal\)" "$WORK_DIR/daemon.log" | grep -v "SIGTERM\|exited with status 0" &&
        fail "the daemon reports a bad end: $(tail -5 "$WORK_DIR/daemon.log")"
    return 0
}

# kaleidoscope_shown [GEOMETRY...]: the screen, or each of these parts of it, shows black with
# coloured discs, not the daemon's plain black; each part given shows a whole figure centred on it
# (figure_centred.py: an off-centre, stretched or cut-off figure is not). CENTRED_REPORT keeps
# what the last look found.
kaleidoscope_shown() {
    local part deviation
    CENTRED_REPORT=""
    import -window root "$WORK_DIR/blanked.png" 2>/dev/null || return 1
    for part in "${@:-}"; do
        deviation=$(convert "$WORK_DIR/blanked.png" ${part:+-crop "$part" +repage} \
            -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" || return 1
    done
    [ $# -eq 0 ] && return 0
    CENTRED_REPORT=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../tools/figure_centred.py" "$WORK_DIR/blanked.png" "$@")
}

# wait_for_kaleidoscope COPIES [GEOMETRY...]: within a minute the blanked screen (or each of these
# parts of it) shows the kaleidoscope while COPIES copies of the program run, none with a window
# of its own.
wait_for_kaleidoscope() {
    local copies=$1
    shift
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if kaleidoscope_shown "$@"; then
            local ids
            ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
            [ -z "$ids" ] || fail "the program made a window of its own: $ids"
            return 0
        fi
        [ "$(programs_running)" -eq "$copies" ] ||
            fail "a copy of the program ended while the screen was blanked: $(tail -5 "$WORK_DIR/daemon.log")"
        sleep 0.5
    done
    fail "the blanked screen does not show the kaleidoscope${*:+ centred on each of $*}${CENTRED_REPORT:+ (turned about each centre, the picture differs by: $CENTRED_REPORT)}"
}
