# Shared steps of the end-to-end tests: a private Xvfb, the program under test, its window,
# real key presses, and cleanup on every exit. Sourced by the *_test.sh scripts.

set -euo pipefail

PROGRAM=${1:?usage: $0 PATH_TO_PRISMHOLLOW}
PROGRAM=$(realpath "$PROGRAM")
PROBE=${PRISM_X11_PROBE:-}
WORK_DIR=$(mktemp -d)
XVFB_PID=""
XORG_PID=""
PROGRAM_PID=""
PACKAGE_INSTALLED=""
USER_HOME=""
HOST_PID=""
INNER_PID=""

cleanup() {
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill "$PROGRAM_PID" 2>/dev/null || true
        sleep 1
        kill -9 "$PROGRAM_PID" 2>/dev/null || true
    fi
    stop_session
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    stop_xorg
    if [ -n "$PACKAGE_INSTALLED" ]; then
        dpkg -r prismhollow >"$WORK_DIR/dpkg-remove.log" 2>&1 || cat "$WORK_DIR/dpkg-remove.log" >&2
    fi
    nothing_left
    [ -z "$USER_HOME" ] || rm -rf "$USER_HOME"
    rm -rf "$WORK_DIR"
    [ -z "$LEFT_RUNNING" ] || exit 1
}
trap cleanup EXIT

# stop_session: what the test started in the background and what that started in turn, whether the
# test passed or failed: the programs a compositor launched for it (their launchers' children),
# the nested compositor, then the outer one or the host window. A compositor runs below a subshell
# of this script, so its parent-death signal would not fire when the script ends; each is told to
# end itself.
stop_session() {
    local pid parent
    if [ -f "$WORK_DIR/run/launchers" ]; then
        while read -r pid; do
            pkill -TERM -P "$pid" 2>/dev/null || true
        done <"$WORK_DIR/run/launchers"
    fi
    for parent in "$INNER_PID" "$HOST_PID"; do
        [ -n "$parent" ] || continue
        pkill -TERM -P "$parent" 2>/dev/null || true
        kill "$parent" 2>/dev/null || true
        wait "$parent" 2>/dev/null || true
    done
    INNER_PID=""
    HOST_PID=""
}

# nothing_left: whatever of the test's still runs 10 s after its clean-up (a process naming its work
# directory or its user's home) is killed and named, and the test fails: it would go on using the
# machine.
nothing_left() {
    local pattern=$WORK_DIR left
    [ -z "$USER_HOME" ] || pattern="$pattern|$USER_HOME"
    for _ in $(seq 1 50); do
        left=$(pgrep -f -- "$pattern" || true)
        [ -n "$left" ] || return 0
        sleep 0.2
    done
    echo "FAIL: still running after the test: $(ps -o pid=,args= -p "$(echo $left | tr ' ' ,)")" >&2
    # shellcheck disable=SC2086 # one argument per process
    kill -9 $left 2>/dev/null || true
    LEFT_RUNNING=yes
}
LEFT_RUNNING=""
# A test stopped by a signal cleans up as one that ends.
trap 'exit 143' TERM
trap 'exit 130' INT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        echo "the program is running: $(ps -o stat=,wchan=,time= -p "$PROGRAM_PID" 2>/dev/null)," \
            "focus on window $(xdotool getwindowfocus 2>/dev/null || echo none)" >&2
    fi
    if [ -s "$WORK_DIR/stderr" ]; then
        echo "the program's last error output:" >&2
        tail -n 20 "$WORK_DIR/stderr" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null 2>&1; then
        local shot="${TMPDIR:-/tmp}/prismhollow-e2e-$(basename "$0" .sh)-$$.png"
        import -window root "$shot" 2>/dev/null && echo "screen at failure: $shot" >&2
    fi
    exit 1
}

# skip REASON: the test cannot run on this kind of machine (not root, a Prismhollow of its own in
# /usr, no Windows toolchain); CTest reports the test as skipped (its SKIP_RETURN_CODE) and the
# reason stays in the output. A missing test package is never such a reason: `make test` installs
# them all, so one missing fails the test. CI (CI=true) may skip nothing.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAIL: cannot run in CI: $*" >&2
        exit 1
    fi
    echo "SKIPPED: $*" >&2
    exit 77
}

# start_xvfb WIDTHxHEIGHT [more Xvfb arguments]: a private X server on a free display.
start_xvfb() {
    local size=$1
    shift
    local fifo="$WORK_DIR/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    # -noreset: by default the server resets when its last client leaves, and refuses connections
    # while it does; a program started just after another one ended would then find no display.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$fifo" 2>"$WORK_DIR/xvfb.log" &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
}

# start_xorg_monitors LAYOUT [more Xorg arguments]: a private Xorg on a free display with the dummy driver (Mesa's
# software GL, sixteen RandR outputs) showing two monitors. LAYOUT "right": 1280x720 primary at
# 0,0 and 1280x720 right of it. "left": a 1024x768 monitor left of the 1280x720 primary (on X at
# 0,0 and 1024,0; Windows puts the primary at 0,0 and the other at -1024,0). Sets MONITORS to the
# monitors' "WIDTHxHEIGHT+X+Y" in X's coordinates, the primary first.
start_xorg_monitors() {
    local layout=$1
    shift
    for tool in Xorg xrandr; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh test installs it)"
    done
    [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
        fail "the Xorg dummy driver is missing (tools/install-deps.sh test installs it)"
    # Input devices are left alone: the tests press keys through XTEST, and the server must not
    # take the machine's own keyboard and mouse.
    cp "$(dirname "${BASH_SOURCE[0]}")/../tools/xorg-dummy.conf" "$WORK_DIR/xorg.conf"
    local fifo="$WORK_DIR/xorg-displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    # The server itself rather than its setuid wrapper, so that it is told to end when this
    # script ends in any way, a kill that no trap sees included.
    local server=/usr/lib/xorg/Xorg
    [ -x "$server" ] || server=Xorg
    setpriv --pdeathsig TERM "$server" -displayfd 3 -config "$WORK_DIR/xorg.conf" -logfile "$WORK_DIR/xorg.log" -noreset -nolisten tcp \
        -novtswitch -sharevts "$@" 3>"$fifo" >"$WORK_DIR/xorg.out" 2>&1 &
    XORG_PID=$!
    local number
    read -r -t 30 number <"$fifo" || fail "Xorg did not start: $(tail -20 "$WORK_DIR/xorg.out")"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    case "$layout" in
    right)
        xrandr --addmode DUMMY1 1280x720 &&
            xrandr --output DUMMY0 --mode 1280x720 --pos 0x0 --primary \
                --output DUMMY1 --mode 1280x720 --pos 1280x0 || fail "xrandr could not lay out $layout"
        MONITORS="1280x720+0+0 1280x720+1280+0"
        ;;
    left)
        xrandr --addmode DUMMY1 1024x768 &&
            xrandr --output DUMMY0 --mode 1280x720 --pos 1024x0 --primary \
                --output DUMMY1 --mode 1024x768 --pos 0x0 || fail "xrandr could not lay out $layout"
        MONITORS="1280x720+1024+0 1024x768+0+0"
        ;;
    *) fail "no monitor layout $layout" ;;
    esac
    [ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "not two monitors: $(xrandr --listmonitors)"
}

stop_xorg() {
    if [ -n "$XORG_PID" ]; then
        kill "$XORG_PID" 2>/dev/null || true
        wait "$XORG_PID" 2>/dev/null || true
        XORG_PID=""
    fi
}

# each_monitor_shows_figure SHOT DESKTOP_COLOUR: every monitor of MONITORS in the screenshot of the
# root shows a picture (not all black), not one pixel of the root window's colour, and a figure
# centred on that monitor (one figure stretched over several monitors is not), or, where
# FIGURE_AREA is set, on that area (a square around a window's centre).
each_monitor_shows_figure() {
    local shot=$1 colour=$2 monitor mean bare centred
    for monitor in $MONITORS; do
        mean=$(convert "$shot" -crop "$monitor" +repage -format '%[fx:mean]' info:)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" ||
            fail "the monitor $monitor shows no figure (mean $mean)"
        bare=$(convert "$shot" -crop "$monitor" +repage -fill white +opaque "$colour" -fill black -opaque "$colour" \
            -format '%[fx:round(w*h*(1-mean))]' info:)
        [ "$bare" -eq 0 ] || fail "$bare pixels of the desktop show on the monitor $monitor"
    done
    # shellcheck disable=SC2086 # one argument per monitor
    centred=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../tools/figure_centred.py" "$shot" ${FIGURE_AREA:-$MONITORS}) ||
        fail "not a figure centred on each monitor (turned about its centre, the picture differs by):"$'\n'"$centred"
}

# until_picture TAKE CHECK SHOT: TAKE SHOT writes a screenshot, a second apart, until CHECK SHOT
# accepts one. A moving figure may be caught between two states (its wedges gliding to another
# count, a frame half shown), so only a picture begun 60 s or more after the start that CHECK
# still refuses fails the test, with CHECK's verdict.
until_picture() {
    local take=$1 check=$2 shot=$3 deadline=$((SECONDS + 60)) began verdict
    while :; do
        began=$SECONDS
        "$take" "$shot" || fail "$take could not take a picture"
        if verdict=$("$check" "$shot" 2>&1); then
            [ -z "$verdict" ] || echo "$verdict"
            return 0
        fi
        if [ "$began" -ge "$deadline" ]; then
            "$check" "$shot"
            fail "$check accepted a picture it had refused"
        fi
        sleep 1
    done
}

# figure_repeats EXPECTED WHAT AREA: the figure in the root window's AREA (WIDTHxHEIGHT+X+Y, a
# square around the figure's centre) repeats EXPECTED times ("one" for a single copy, "many" for a
# mirrored figure of any count), in a picture until_picture takes: a frame can catch the discs thin.
figure_repeats() {
    JUDGED_FOLDS=$1 JUDGED_WHAT=$2 JUDGED_AREA=$3
    until_picture root_shot folds_as_judged "$WORK_DIR/folds.png"
}

folds_as_judged() {
    local verdict
    verdict=$(convert "$1" -crop "$JUDGED_AREA" +repage -colorspace Gray -resize 200x200! -depth 8 gray:- |
        python3 "$(dirname "${BASH_SOURCE[0]}")/../tools/figure_folds.py" 200 "$JUDGED_FOLDS") ||
        fail "$JUDGED_WHAT: the figure does not repeat $JUDGED_FOLDS times: $verdict"
    echo "$JUDGED_WHAT: $verdict"
}

# glow_shows on|off WHAT AREA CENTRE_X CENTRE_Y: whether the picture in the root window's AREA has
# the glow over it: a grey halo beyond the tinted figure centred at CENTRE_X, CENTRE_Y of AREA
# (tests/tools/glow_halo.py) of more than a hundredth of AREA. Measured: with the glow a tenth to a
# fifth, without it none. On: a picture until_picture takes has one (discs drifting out to the edge
# of AREA leave the glow little room beyond them for a while); off: neither of two pictures a
# second apart has one.
glow_shows() {
    JUDGED_GLOW=$1 JUDGED_WHAT=$2 JUDGED_AREA=$3 JUDGED_CENTRE="$4 $5"
    if [ "$1" = on ]; then
        until_picture root_shot glow_as_judged "$WORK_DIR/glow.png"
        return 0
    fi
    root_shot "$WORK_DIR/glow.png"
    glow_as_judged "$WORK_DIR/glow.png"
    sleep 1
    root_shot "$WORK_DIR/glow.png"
    glow_as_judged "$WORK_DIR/glow.png"
}

glow_as_judged() {
    local size=${JUDGED_AREA%%+*} measured halo
    # shellcheck disable=SC2086 # the centre is two arguments
    measured=$(convert "$1" -crop "$JUDGED_AREA" +repage -depth 8 rgb:- |
        python3 "$(dirname "${BASH_SOURCE[0]}")/../tools/glow_halo.py" "${size%x*}" "${size#*x}" $JUDGED_CENTRE)
    halo=${measured##* }
    if awk -v halo="$halo" 'BEGIN {exit !(halo > 0.01)}'; then
        [ "$JUDGED_GLOW" = on ] || fail "$JUDGED_WHAT: the glow is not off ($measured)"
    else
        [ "$JUDGED_GLOW" = off ] || fail "$JUDGED_WHAT: the glow is not on ($measured)"
    fi
    echo "$JUDGED_WHAT: glow $JUDGED_GLOW ($measured)"
}

# root_shot SHOT: the X screen as it is now; the program must still run.
root_shot() {
    [ -z "$PROGRAM_PID" ] || kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended: $(cat "$WORK_DIR/stderr")"
    import -window root "$1"
}

# figures_on_monitors SHOT: each_monitor_shows_figure, the desktop showing DESKTOP_COLOUR where
# nothing covers it.
figures_on_monitors() { each_monitor_shows_figure "$1" "$DESKTOP_COLOUR"; }

# main_monitor_only SHOT: the figure on the first of MONITORS, the main one, and every pixel of the
# other black.
main_monitor_only() {
    local primary other lit
    read -r primary other <<<"$MONITORS"
    MONITORS=$primary each_monitor_shows_figure "$1" "$DESKTOP_COLOUR"
    lit=$(convert "$1" -crop "$other" +repage -alpha off -threshold 0 -format '%[fx:round(w*h*mean)]' info:)
    [ "$lit" -eq 0 ] || fail "main: $lit pixels of the monitor $other are not black"
}

# same_figure_on_monitors SHOT: a figure on each of MONITORS, all of one size, each the same
# pixels as the first: every monitor shows the same frame.
same_figure_on_monitors() {
    local first monitor differing
    figures_on_monitors "$1"
    read -r first _ <<<"$MONITORS"
    for monitor in $MONITORS; do
        differing=$(compare -metric AE "$1[$first]" "$1[$monitor]" null: 2>&1) || true
        [ "$differing" = 0 ] || fail "each: $differing pixels of the monitor $monitor differ from $first"
    done
}

# saver_user: the user a screen-saver daemon runs as (USER_NAME), with an empty home of its own
# (USER_HOME). Daemons refuse to run hacks as root, so as root that user is nobody.
saver_user() {
    USER_NAME=nobody
    [ "$(id -u)" -eq 0 ] || USER_NAME=$(id -un)  # not root: the daemon runs as this user already
    USER_HOME=$(mktemp -d)
    chmod 755 "$USER_HOME"
    [ "$(id -u)" -ne 0 ] || chown "$USER_NAME" "$USER_HOME"
}

# as_user COMMAND...: runs it as the saver_user, at home, on the test's display.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid="$USER_NAME" --regid="$(id -g "$USER_NAME")" --clear-groups \
            env HOME="$USER_HOME" DISPLAY="$DISPLAY" "$@"
    else
        env HOME="$USER_HOME" DISPLAY="$DISPLAY" "$@"
    fi
}

# daemon_answers COMMAND...: waits up to 20 s until COMMAND, a query to the screen-saver daemon
# started as DAEMON_PID with its output in $WORK_DIR/daemon.log, succeeds.
daemon_answers() {
    for _ in $(seq 1 100); do
        "$@" >/dev/null 2>&1 && return 0
        if ! kill -0 "$DAEMON_PID" 2>/dev/null; then
            local status=0
            wait "$DAEMON_PID" || status=$?
            fail "the daemon ended with status $status: $(tail -20 "$WORK_DIR/daemon.log")"
        fi
        sleep 0.2
    done
    fail "the daemon did not answer: $(tail -20 "$WORK_DIR/daemon.log")"
}

# hack_running: the program runs as a daemon's hack: "$HACK --root", as the saver_user.
hack_running() { pgrep -u "$USER_NAME" -f "^$HACK --root" >/dev/null; }

# hack_starts DAEMON_LOG: waits up to 20 s for the daemon to start the hack.
hack_starts() {
    for _ in $(seq 1 100); do
        hack_running && return 0
        sleep 0.2
    done
    fail "the daemon did not start the program: $(tail -5 "$1")"
}

# hack_fills_screen DAEMON_LOG: the whole screen shows the kaleidoscope, black with coloured discs
# rather than a daemon's plain black, drawn into the daemon's window (none of the program's own).
hack_fills_screen() {
    local deviation=0
    for _ in $(seq 1 120); do
        deviation=$(import -window root png:- 2>/dev/null | convert - -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
        if python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation"; then
            local ids
            ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
            [ -z "$ids" ] || fail "the program made a window of its own: $ids"
            return 0
        fi
        hack_running || fail "the program ended while the screen was blanked: $(tail -5 "$1")"
        sleep 0.5
    done
    fail "the blanked screen shows no kaleidoscope (deviation $deviation)"
}

# hack_ends: the program ends within 5 s of the screen being unblanked.
hack_ends() {
    for _ in $(seq 1 25); do
        hack_running || return 0
        sleep 0.2
    done
    fail "the program still runs 5 s after the screen was unblanked"
}

# build_dir: the CMake build directory the program under test was built in.
build_dir() {
    local dir
    dir=$(dirname "$PROGRAM")
    while [ ! -f "$dir/CMakeCache.txt" ]; do
        [ "$dir" != / ] || fail "no CMake build directory above $PROGRAM"
        dir=$(dirname "$dir")
    done
    echo "$dir"
}

# stage_install DIR: installs the build below DIR as a package would (prefix /usr), readable by
# every user.
stage_install() {
    DESTDIR=$1 cmake --install "$(build_dir)" --prefix /usr >"$WORK_DIR/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$WORK_DIR/install.log")"
    chmod -R a+rX "$1"
}

# build_package: the Debian package of the build, as `make package` makes it, into the work
# directory; sets PACKAGE to its path.
build_package() {
    cpack -G DEB --config "$(build_dir)/CPackConfig.cmake" -B "$WORK_DIR/package" >"$WORK_DIR/cpack.log" 2>&1 ||
        fail "cpack failed: $(tail -20 "$WORK_DIR/cpack.log")"
    PACKAGE=$(echo "$WORK_DIR"/package/prismhollow_*_amd64.deb)
    [ -f "$PACKAGE" ] || fail "cpack made no package: $(ls "$WORK_DIR/package")"
}

# may_install_package: installing a package needs root and changes /usr, which on a developer's
# machine may hold a Prismhollow of its own; in CI the machine is there to be changed.
may_install_package() {
    [ "$(id -u)" -eq 0 ] || skip "installing the package needs root (run as root, or with CI=true on a throwaway machine)"
    [ "${CI:-}" = true ] && return 0
    if dpkg-query -W -f='${Status}' prismhollow 2>/dev/null | grep -q "ok installed" || [ -e /usr/bin/prismhollow ]; then
        skip "Prismhollow is installed on this machine already, and the test would replace and then remove it"
    fi
}

# install_package: dpkg -i of $PACKAGE, removed again with dpkg -r when the test ends.
install_package() {
    PACKAGE_INSTALLED=yes
    dpkg -i "$PACKAGE" >"$WORK_DIR/dpkg-install.log" 2>&1 || fail "dpkg -i failed: $(cat "$WORK_DIR/dpkg-install.log")"
}

# start_host X Y WIDTH HEIGHT: a plain grey window of a program of its own (the X11 probe), as a
# screen-saver daemon or a settings dialog hands one over; sets HOST (its id) and HOST_PID.
start_host() {
    rm -f "$WORK_DIR/host"
    "$PROBE" host "$@" >"$WORK_DIR/host" &
    HOST_PID=$!
    for _ in $(seq 1 50); do
        [ -s "$WORK_DIR/host" ] && break
        sleep 0.1
    done
    HOST=$(cat "$WORK_DIR/host")
    [ -n "$HOST" ] || fail "the host window did not appear"
}

# start_program [NAME=VALUE...] [ARGUMENT...]: runs the program in the work directory with these
# variables added to its environment and these arguments, its output kept for inspection.
start_program() {
    local variables=()
    while [ $# -gt 0 ] && [[ "$1" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
        variables+=("$1")
        shift
    done
    (cd "$WORK_DIR" && exec env "${variables[@]}" "$PROGRAM" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
}

# wait_for_window: prints the id of the program's mapped window once there is exactly one.
wait_for_window() {
    local ids=""
    for _ in $(seq 1 100); do
        ids=$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
        if [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -eq 1 ]; then
            echo "$ids"
            return 0
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.2
    done
    fail "no single Prismhollow window appeared (found: ${ids:-none})"
}

# wait_for_window_change OLD_ID: the id of the new window after a rebuild.
wait_for_window_change() {
    local old=$1 id
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name '^Prismhollow$' 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(echo "$id" | wc -l)" -eq 1 ] && [ "$id" != "$old" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "the window was not rebuilt"
}

# wait_for_picture WINDOW: returns once the window shows something other than black, that is
# once the program draws frames and so reads its keys; fails after 60 s.
wait_for_picture() {
    local mean
    for _ in $(seq 1 120); do
        mean=$(import -window "$1" png:- 2>/dev/null | convert - -format '%[fx:mean]' info: 2>/dev/null || echo 0)
        python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.002 else 1)" "$mean" && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    fail "the window stayed black for a minute"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# press WINDOW KEY...: real key presses through the XTEST extension, with the window focused.
press() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key --delay 120 "$@"
}

cursor_state() { "$PROBE" cursor; }

# cursor_becomes STATE: true once the pointer is STATE (hidden or visible), looked at for up to
# 10 s. A window that has just appeared gets the program's pointer when the program next looks at
# its events, which on a busy machine comes a moment after the window shows.
cursor_becomes() {
    for _ in $(seq 1 50); do
        [ "$(cursor_state)" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# wait_for_exit: sets EXIT_STATUS to the program's exit status; fails when it does not end
# within 20 s. Not for $(...): only this shell can wait for its child.
wait_for_exit() {
    for _ in $(seq 1 100); do
        if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$PROGRAM_PID" || EXIT_STATUS=$?
            PROGRAM_PID=""
            return 0
        fi
        sleep 0.2
    done
    fail "the program did not end"
}
