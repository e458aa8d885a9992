#!/usr/bin/env bash
# Idle belongs to whoever started a saver: watched on a session bus of its own, the program
# started on its own asks the desktop's screen-saver service to hold off (Inhibit), and the saver
# and every form a host starts (/s, --root, XSCREENSAVER_WINDOW, --window-id) ask nothing and
# report no user activity, not even as they start; on Wayland they ask the compositor nothing
# either (its idle-inhibit protocol, which sway's tree shows). On X11 (Xvfb) and on Wayland (a headless sway,
# run as an unprivileged user since sway refuses root). No service owns the name on the bus, as in
# a session without one: SDL asks all the same, and then reports user activity instead.
source "$(dirname "$0")/lib.sh"

for tool in dbus-daemon dbus-monitor sway swaymsg grim; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh test installs it)"
done

# What the bus must not see from a hosted form: asking to hold off idle, or reporting activity.
IDLE_CALLS='member=(Inhibit|SimulateUserActivity)$'

saver_user
# The program where the unprivileged user can read it (the build tree may be closed to it).
STAGE=$(mktemp -d)
chmod 755 "$STAGE"
cp "$PROGRAM" "$STAGE/prismhollow"
PROGRAM=$STAGE/prismhollow
RUNTIME_DIR=$(mktemp -d)
chmod 700 "$RUNTIME_DIR"
[ "$(id -u)" -ne 0 ] || chown "$USER_NAME" "$RUNTIME_DIR"
BUS_PID=""
MONITOR_PID=""
SWAY_PID=""
cleanup_idle() {
    for pid in "$MONITOR_PID" "$SWAY_PID" "$BUS_PID"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    cleanup
    rm -rf "$STAGE" "$RUNTIME_DIR"
}
trap cleanup_idle EXIT

# The user who owns the session bus and runs everything on it: the unprivileged user on Wayland,
# this one on X11. OWNER is what runs a command as that user.
OWNER=()
run_as_unprivileged_user() {
    [ "$(id -u)" -ne 0 ] && return 0
    OWNER=(setpriv --reuid="$USER_NAME" --regid="$(id -g "$USER_NAME")" --clear-groups
        env HOME="$USER_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR")
}

# start_bus: a private session bus for the owner, in DBUS_SESSION_BUS_ADDRESS.
start_bus() {
    local socket=$RUNTIME_DIR/bus-$1
    "${OWNER[@]}" dbus-daemon --session --nofork --address="unix:path=$socket" >"$WORK_DIR/bus.log" 2>&1 &
    BUS_PID=$!
    for _ in $(seq 1 50); do
        [ -S "$socket" ] && break
        sleep 0.1
    done
    [ -S "$socket" ] || fail "the session bus did not start: $(cat "$WORK_DIR/bus.log")"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
}

# shows_kaleidoscope SCREENSHOT_COMMAND...: the screenshot it writes to standard output is black
# with coloured discs, not a plain colour.
shows_kaleidoscope() {
    local deviation
    deviation=$("$@" 2>/dev/null | convert - -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation"
}

# watch_form NAME SCREENSHOT_COMMAND -- [NAME=VALUE...] [ARGUMENT...]: runs the program so under
# a fresh monitor of the bus until its picture is shown and two seconds more, then ends it as a
# host does (SIGTERM); the bus's idle calls meanwhile are in $WORK_DIR/NAME.calls.
watch_form() {
    local name=$1 shot=()
    shift
    while [ "$1" != -- ]; do
        shot+=("$1")
        shift
    done
    shift
    "${OWNER[@]}" dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" "type='method_call'" >"$WORK_DIR/$name.bus" 2>&1 &
    MONITOR_PID=$!
    sleep 0.5
    local variables=()
    while [ $# -gt 0 ] && [[ "$1" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
        variables+=("$1")
        shift
    done
    (cd "$WORK_DIR" && exec "${OWNER[@]}" env "${variables[@]}" "$PROGRAM" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
    local shown=""
    for _ in $(seq 1 120); do
        if shows_kaleidoscope "${shot[@]}"; then
            shown=yes
            break
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$name: the program ended early: $(cat "$WORK_DIR/stderr")"
        sleep 0.5
    done
    [ -n "$shown" ] || fail "$name: no kaleidoscope on the screen within a minute"
    sleep 2
    # On Wayland the compositor can be asked directly too (idle-inhibit), where no service answers.
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        "${OWNER[@]}" env SWAYSOCK="$SWAYSOCK" swaymsg -t get_tree >"$WORK_DIR/$name.tree" ||
            fail "$name: sway did not give its tree"
        grep -o '"inhibit_idle": [a-z]*' "$WORK_DIR/$name.tree" >"$WORK_DIR/$name.inhibit" || true
    fi
    kill -TERM "$PROGRAM_PID"
    wait_for_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: the program ended with status $EXIT_STATUS"
    sleep 0.5
    kill "$MONITOR_PID"
    wait "$MONITOR_PID" 2>/dev/null || true
    MONITOR_PID=""
    grep -E "$IDLE_CALLS" "$WORK_DIR/$name.bus" | grep -oE 'interface=[^ ]+ member=[^ ]+' >"$WORK_DIR/$name.calls" || true
}

# expect_idle_calls NAME yes|no: whether the form asked the bus to hold off idle.
expect_idle_calls() {
    local name=$1 expected=$2
    if [ "$expected" = yes ]; then
        grep -q "org.freedesktop.ScreenSaver; member=Inhibit" "$WORK_DIR/$name.calls" ||
            fail "$name: the program on its own did not ask the screen-saver service to hold off" \
                "(the bus saw: $(tr '\n' ';' <"$WORK_DIR/$name.calls"))"
    elif [ -s "$WORK_DIR/$name.calls" ]; then
        fail "$name: a hosted form called $(tr '\n' ';' <"$WORK_DIR/$name.calls")"
    fi
    [ -f "$WORK_DIR/$name.inhibit" ] || return 0
    grep -q '"inhibit_idle": true' "$WORK_DIR/$name.inhibit" && inhibits=yes || inhibits=no
    [ "$inhibits" = "$expected" ] ||
        fail "$name: sway's tree says the program's idle inhibition is '$(tr '\n' ' ' <"$WORK_DIR/$name.inhibit")'"
}

# ---- X11 ------------------------------------------------------------------------------------
start_xvfb 640x480
start_bus x11
start_host 0 0 320 240
root_shot() { import -window root png:-; }
host_shot() { import -window "$HOST" png:-; }
watch_form x11-program root_shot --
expect_idle_calls x11-program yes
for form in "saver /s" "root --root" "daemon-window XSCREENSAVER_WINDOW=$HOST --root" "given-window --window-id $HOST"; do
    read -r -a words <<<"$form"
    picture=root_shot
    [[ "$form" != *"$HOST"* ]] || picture=host_shot
    watch_form "x11-${words[0]}" "$picture" -- "${words[@]:1}"
    expect_idle_calls "x11-${words[0]}" no
done
kill "$HOST_PID" "$BUS_PID"
HOST_PID=""
BUS_PID=""
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
unset DISPLAY

# ---- Wayland --------------------------------------------------------------------------------
# Neither Xwayland nor a DISPLAY: the program can only be a Wayland client.
printf '%s\n' 'xwayland disable' 'output HEADLESS-1 resolution 640x480' >"$RUNTIME_DIR/sway.conf"
[ "$(id -u)" -ne 0 ] || chown "$USER_NAME" "$RUNTIME_DIR/sway.conf"
run_as_unprivileged_user
"${OWNER[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$RUNTIME_DIR/sway.conf" >"$WORK_DIR/sway.log" 2>&1 &
SWAY_PID=$!
# Its display's socket and its IPC socket, for swaymsg.
SOCKET=""
SWAYSOCK=""
for _ in $(seq 1 100); do
    for candidate in "$RUNTIME_DIR"/wayland-[0-9]* "$RUNTIME_DIR"/sway-ipc.*.sock; do
        if [ -S "$candidate" ] && [[ "$candidate" == */wayland-* ]]; then
            SOCKET=$(basename "$candidate")
        elif [ -S "$candidate" ]; then
            SWAYSOCK=$candidate
        fi
    done
    [ -n "$SOCKET" ] && [ -n "$SWAYSOCK" ] && break
    kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended: $(tail -5 "$WORK_DIR/sway.log")"
    sleep 0.2
done
[ -n "$SOCKET" ] && [ -n "$SWAYSOCK" ] || fail "sway did not open its sockets: $(tail -5 "$WORK_DIR/sway.log")"
export WAYLAND_DISPLAY=$SOCKET
start_bus wayland
output_shot() { "${OWNER[@]}" grim -t png -; }
watch_form wayland-program output_shot --
expect_idle_calls wayland-program yes
watch_form wayland-saver output_shot -- /s
expect_idle_calls wayland-saver no
echo "PASS: only the program on its own asked to hold off idle, on X11 and on Wayland"
