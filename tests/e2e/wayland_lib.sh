# Shared steps of the tests under Wayland compositors: a headless sway as the saver_user (sway
# refuses root), its tree of windows, screenshots with grim, real key presses with wtype, and the
# program started from inside the session, with the session's own environment. Sourced after
# lib.sh.

# Every sway here composites each output itself (-D noscanout): one that scans a full-screen
# surface out directly may answer grim with the output's last composited picture instead of the
# surface's newest frame (on a fresh sway, the background), so a screenshot would not show what the
# program drew.

# start_sway OUTPUTS CONFIG_LINES: a headless sway with OUTPUTS outputs of 1280x720 and CONFIG_LINES
# in its configuration, after a background of BACKGROUND on BACKGROUND_OUTPUTS (every output unless
# set); sets SWAY_ENV, the variables that reach the session.
start_sway() {
    local outputs=$1 config=$2
    for tool in sway swaymsg swayidle grim wtype; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh test installs it)"
    done
    saver_user
    RUNTIME_DIR="$USER_HOME/runtime"
    mkdir -m 700 "$RUNTIME_DIR"
    printf '%s\n' "output ${BACKGROUND_OUTPUTS:-*} bg $BACKGROUND solid_color" "$config" >"$USER_HOME/config"
    # The program as the user can reach it, wherever the build tree lies.
    chmod 755 "$WORK_DIR"
    cp "$PROGRAM" "$WORK_DIR/prismhollow"
    mkdir -m 777 "$WORK_DIR/run"
    [ "$(id -u)" -ne 0 ] || chown -R "$USER_NAME" "$USER_HOME"
    SWAY_ENV=(HOME="$USER_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR" PATH=/usr/bin:/bin)
    # The sanitizer build's settings reach the program through the session.
    [ -z "${ASAN_OPTIONS:-}" ] || SWAY_ENV+=(ASAN_OPTIONS="$ASAN_OPTIONS")
    as_session_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_HEADLESS_OUTPUTS="$outputs" setpriv --pdeathsig TERM sway -D noscanout -c "$USER_HOME/config" \
        >"$WORK_DIR/sway.log" 2>&1 &
    HOST_PID=$!
    for _ in $(seq 1 100); do
        local socket
        socket=$(find "$RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -1)
        if [ -n "$socket" ] && [ -S "$RUNTIME_DIR/wayland-1" ]; then
            SWAY_ENV+=(SWAYSOCK="$socket" WAYLAND_DISPLAY=wayland-1)
            return 0
        fi
        kill -0 "$HOST_PID" 2>/dev/null || fail "sway ended: $(tail -20 "$WORK_DIR/sway.log")"
        sleep 0.2
    done
    fail "sway did not start: $(tail -20 "$WORK_DIR/sway.log")"
}

# start_nested_sway CONFIG_LINES: a second sway inside the one start_sway started, its outputs
# windows there (one of 1280x720 to begin with), floating; removing such a window removes the
# output. From here on the tests' session is the inner one: SWAY_ENV is its, OUTER_ENV the outer's.
start_nested_sway() {
    OUTER_ENV=("${SWAY_ENV[@]}")
    local outer_socket
    outer_socket=$(printf '%s\n' "${SWAY_ENV[@]}" | sed -n 's/^SWAYSOCK=//p')
    # Side by side: an output window wholly under another gets no frame events from a sway that
    # skips what cannot be seen (1.10), and the inner sway would then draw nothing on that output.
    as_session_user swaymsg -q 'for_window [app_id="wlroots"] floating enable;' \
        'for_window [title="wlroots - WL-1$"] move position 0 0;' \
        'for_window [title="wlroots - WL-2$"] move position 1400 0;' \
        'for_window [title="wlroots - WL-3$"] move position 0 800' ||
        fail "the outer sway would not float the inner one's outputs"
    printf '%s\n' "output * bg $BACKGROUND solid_color" "$1" >"$USER_HOME/inner-config"
    as_session_user env WLR_BACKENDS=wayland WLR_RENDERER=pixman WLR_WL_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
        setpriv --pdeathsig TERM sway -D noscanout -c "$USER_HOME/inner-config" >"$WORK_DIR/inner-sway.log" 2>&1 &
    INNER_PID=$!
    for _ in $(seq 1 100); do
        local socket
        socket=$(find "$RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' ! -path "$outer_socket" | head -1)
        if [ -n "$socket" ] && [ -S "$RUNTIME_DIR/wayland-2" ]; then
            SWAY_ENV=(HOME="$USER_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR" PATH=/usr/bin:/bin SWAYSOCK="$socket"
                WAYLAND_DISPLAY=wayland-2)
            [ -z "${ASAN_OPTIONS:-}" ] || SWAY_ENV+=(ASAN_OPTIONS="$ASAN_OPTIONS")
            return 0
        fi
        kill -0 "$INNER_PID" 2>/dev/null || fail "the inner sway ended: $(tail -20 "$WORK_DIR/inner-sway.log")"
        sleep 0.2
    done
    fail "the inner sway did not start: $(tail -20 "$WORK_DIR/inner-sway.log")"
}

# add_inner_output: a new output in the inner sway of start_nested_sway, right of the others. The
# inner sway of wlroots 0.18 (sway 1.10) stops drawing the outputs it had until they are enabled
# again, a grim of them then waiting for a frame that never comes; enabling an output that is on
# changes nothing a client sees on sway 1.7.
# swaymsg gives up on a reply after a few seconds, which a busy machine's sway can take to make an
# output: the output is judged by sway's list of outputs, for up to 30 s.
add_inner_output() {
    local before now
    inner_outputs() { as_session_user swaymsg -t get_outputs | python3 -c 'import json, sys; print(" ".join(o["name"] for o in json.load(sys.stdin)))'; }
    before=$(inner_outputs)
    as_session_user swaymsg -q create_output || echo "swaymsg create_output failed; looking for the output" >&2
    for _ in $(seq 1 60); do
        now=$(inner_outputs) || now=$before
        [ "$(wc -w <<<"$now")" -gt "$(wc -w <<<"$before")" ] && break
        sleep 0.5
    done
    [ "$(wc -w <<<"$now")" -gt "$(wc -w <<<"$before")" ] || fail "sway would not add an output (it has $now)"
    for output in $before; do
        as_session_user swaymsg -q output "$output" enable || fail "sway would not enable $output again"
    done
}

# as_outer_user COMMAND...: runs it in the outer session of start_nested_sway.
as_outer_user() { (SWAY_ENV=("${OUTER_ENV[@]}") && as_session_user "$@"); }

# as_session_user COMMAND...: runs it as the saver_user in the session (without the test's X
# display or anything else of the test's environment).
as_session_user() {
    local run_as=()
    [ "$(id -u)" -ne 0 ] || run_as=(setpriv --reuid="$USER_NAME" --regid="$(id -g "$USER_NAME")" --clear-groups)
    "${run_as[@]}" env -i "${SWAY_ENV[@]}" "$@"
}

# run_in_session ARGUMENT...: the program started by the compositor (swaymsg exec), so with the
# session's environment, in $WORK_DIR/run; its output goes to stdout and stderr there, its
# environment to env and its exit status, once it ends, to status.
run_in_session() {
    write_launcher
    rm -f "$WORK_DIR/run/status"
    as_session_user swaymsg -q exec "$WORK_DIR/launch $*" || fail "swaymsg exec failed"
}

# The line that starts the program from inside the session and keeps what the tests read.
write_launcher() {
    cat >"$WORK_DIR/launch" <<LAUNCH
#!/bin/sh
echo \$\$ >>"$WORK_DIR/run/launchers"
cd "$WORK_DIR/run" || exit 1
env >env
"$WORK_DIR/prismhollow" "\$@" >stdout 2>stderr
echo \$? >status
LAUNCH
    chmod 755 "$WORK_DIR/launch"
}

# program_windows: "OUTPUT FULLSCREEN WIDTHxHEIGHT" of each window of the program in sway's tree
# (its content's size, in the output's scaled units), one a line, by output name. Neither the order
# in which a sway lists its outputs nor the decoration it chose for a window is anything a person
# sees of a full-screen window: the pictures judge that.
program_windows() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
found = []
def walk(node, output):
    if node["type"] == "output":
        output = node["name"]
    if node.get("app_id") == "prismhollow":
        rect = node["window_rect"] if node["fullscreen_mode"] == 0 else node["rect"]
        found.append("%s %d %dx%d" % (output, node["fullscreen_mode"], rect["width"], rect["height"]))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, output)
walk(json.load(sys.stdin), None)
print("\n".join(sorted(found)))'
}

# window_border: the border sway draws around the program's one window ("normal" with a title
# bar, "none", or "csd" where the program draws its own).
window_border() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "prismhollow":
        print(node["border"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# sway_monitors OUTPUT...: "WIDTHxHEIGHT+X+Y" of each output in grim's picture of the layout, as
# sway placed them, for MONITORS.
sway_monitors() {
    as_session_user swaymsg -t get_outputs | python3 -c '
import json, sys
outputs = {o["name"]: o["rect"] for o in json.load(sys.stdin) if o.get("active")}
print(" ".join("%dx%d+%d+%d" % (r["width"], r["height"], r["x"], r["y"]) for r in (outputs[n] for n in sys.argv[1:])))' "$@"
}

# wait_for_windows EXPECTED: waits up to 60 s until program_windows prints EXPECTED (a shell pattern:
# "HEADLESS-[12] 1 1280x720" takes the window full screen on either output).
wait_for_windows() {
    local windows=""
    for _ in $(seq 1 120); do
        windows=$(program_windows)
        # shellcheck disable=SC2053 # EXPECTED is a pattern
        [[ "$windows" == $1 ]] && return 0
        [ ! -e "$WORK_DIR/run/status" ] || fail "the program ended early: $(cat "$WORK_DIR/run/stderr")"
        sleep 0.5
    done
    fail "the program's windows are not as expected:"$'\n'"${windows:-none}"$'\n'"expected:"$'\n'"$1"
}

# Every grim is given 20 s: it waits for an output's next frame, which an output that nothing
# draws on any more (the program gone from it) may never show.

# layout_shot SHOT: grim's picture of the whole layout; the saver must still run.
layout_shot() {
    [ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended early: $(cat "$WORK_DIR/run/stderr")"
    as_session_user timeout 20 grim "$1"
}

# wait_for_outputs_figure SHOT: waits up to 60 s until grim's picture of the whole layout shows the
# figure on every monitor of MONITORS and no pixel of the background (each_monitor_shows_figure).
# A grim that finds no frame within its 20 s ends the wait: an output that shows no new frame for
# that long is one nothing draws on.
wait_for_outputs_figure() {
    local shot=$1 status
    for _ in $(seq 1 60); do
        status=0
        as_session_user timeout 20 grim "$shot" 2>"$WORK_DIR/grim.err" || status=$?
        [ "$status" != 124 ] || fail "grim got no frame of the outputs within 20 s"
        # A first frame may still be black, which the check would take for no figure.
        if [ "$status" = 0 ] && (each_monitor_shows_figure "$shot" "$BACKGROUND") >/dev/null 2>&1; then
            return 0
        fi
        sleep 1
    done
    [ "$status" = 0 ] || fail "grim could not take the outputs: $(cat "$WORK_DIR/grim.err")"
    each_monitor_shows_figure "$shot" "$BACKGROUND"
}

# press_until CONDITION KEY...: wtype presses the keys (the pause first lets the program's
# keyboard come up with wtype's) until CONDITION, a shell command, holds; at most five times. A
# press is made again only for a key that was lost, so each waits 30 s: a key that toggles (F1)
# pressed again while a busy machine is still acting on the first would toggle back.
press_until() {
    local condition=$1
    shift
    for _ in $(seq 1 5); do
        as_session_user wtype -s 1500 "$@" || fail "wtype failed"
        for _ in $(seq 1 150); do
            eval "$condition" && return 0
            sleep 0.2
        done
    done
    fail "after five tries with the keys $*: not $condition; the program's windows:"$'\n'"$(program_windows)"
}

# snapshots_made: how many snapshots the program has written.
snapshots_made() { find "$WORK_DIR/run" -name 'snap_*.png' | wc -l; }

# program_status: waits up to 20 s for the program to end and prints its exit status.
program_status() {
    for _ in $(seq 1 100); do
        if [ -s "$WORK_DIR/run/status" ]; then
            cat "$WORK_DIR/run/status"
            return 0
        fi
        sleep 0.2
    done
    echo "still running"
}
