#!/usr/bin/env bash
# In a Wayland session without Xwayland, the program is sway's own client: full screen on the
# output to its edges, holding idle off while it runs on its own, ended by Escape; run as the saver
# by swayidle with a switch beside it ("/s --wedges 24", over a settings file that says 10) it
# covers both outputs with a 12-fold figure each, lets the later idle timeout fire and ends on a
# key.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

BACKGROUND="#20c020"
start_sway 2 "xwayland disable"
IDLE_PID=""
stop_idle() { [ -z "$IDLE_PID" ] || kill "$IDLE_PID" 2>/dev/null || true; }
trap 'stop_idle; cleanup' EXIT

run_in_session
# Full screen on the output sway gives it, the one in focus.
wait_for_windows "HEADLESS-[12] 1 1280x720"
! grep -q "^DISPLAY=" "$WORK_DIR/run/env" || fail "the session has an X display: $(grep '^DISPLAY=' "$WORK_DIR/run/env")"
MONITORS=$(sway_monitors "$(program_windows | cut -d' ' -f1)")
wait_for_outputs_figure "$WORK_DIR/run/alone.png"

# Idle is held off while the program runs on its own.
as_session_user swayidle timeout 1 "touch $WORK_DIR/run/idle" >"$WORK_DIR/swayidle.log" 2>&1 &
IDLE_PID=$!
sleep 5
[ ! -e "$WORK_DIR/run/idle" ] || fail "the session went idle under the program"
stop_idle

press_until '[ -s "$WORK_DIR/run/status" ]' -k Escape
[ "$(program_status)" = 0 ] || fail "Escape ended the program with $(program_status)"

# twelve_fold_on_each_output SHOT: both outputs' figures in grim's SHOT repeat 12 times.
twelve_fold_on_each_output() {
    JUDGED_FOLDS=12 JUDGED_WHAT="the first output" JUDGED_AREA=720x720+280+0 folds_as_judged "$1"
    JUDGED_FOLDS=12 JUDGED_WHAT="the second output" JUDGED_AREA=720x720+1560+0 folds_as_judged "$1"
}
grim_shot() { as_session_user timeout 20 grim "$1"; }

# The saver, as swayidle starts it with a setting beside it: a surface full screen on each output, a
# 12-fold figure on each; the later timeout fires while it runs; a key ends it with 0. The settings
# file asks for 10 wedges, so a switch that did not reach the saver, or lost to the file, shows as
# a 5-fold figure.
mkdir -p "$USER_HOME/.config/prismhollow"
echo "wedges = 10" >"$USER_HOME/.config/prismhollow/prismhollow.conf"
[ "$(id -u)" -ne 0 ] || chown -R "$USER_NAME" "$USER_HOME/.config"
rm -f "$WORK_DIR/run/status"
as_session_user swayidle timeout 2 "$WORK_DIR/launch /s --wedges 24" timeout 14 "touch $WORK_DIR/run/fired" \
    >"$WORK_DIR/swayidle.log" 2>&1 &
IDLE_PID=$!
wait_for_windows "HEADLESS-1 1 1280x720"$'\n'"HEADLESS-2 1 1280x720"
MONITORS=$(sway_monitors HEADLESS-1 HEADLESS-2)
wait_for_outputs_figure "$WORK_DIR/run/saver.png"
until_picture grim_shot twelve_fold_on_each_output "$WORK_DIR/run/saver.png"
for _ in $(seq 1 60); do
    [ -e "$WORK_DIR/run/fired" ] && break
    sleep 0.5
done
[ -e "$WORK_DIR/run/fired" ] || fail "swayidle's later timeout did not fire while the saver ran"
[ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended by itself: $(cat "$WORK_DIR/run/stderr")"
# Idle again after the key, swayidle would start the saver once more.
stop_idle
press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status)"
echo "wayland sway: ok"
