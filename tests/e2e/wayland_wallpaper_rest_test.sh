#!/usr/bin/env bash
# The wallpaper rests where the compositor stops asking for its frames: on sway, under a
# full-screen window, its surface on that output shows at most 2 frames a second while the other
# output's goes on, and within 2 s of the window going it shows as many frames as the other
# again. The frames are the buffers it commits, read from its own protocol log (WAYLAND_DEBUG).
# The window goes to the output sway focuses, which differs between releases.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/wallpaper_lib.sh"

BACKGROUND="#20c020"
# No swaybg, whose background surface sway stacks over the program's.
start_sway 2 "xwayland disable
swaybg_command /bin/true
output * bg $BACKGROUND solid_color"
start_wallpaper wall
MONITORS="1280x720+0+0 1280x720+1280+0"
wait_for_outputs_figure "$WORK_DIR/wall/shown.png"

LOG="$WORK_DIR/wall/protocol.log"
log_end() { wc -l <"$LOG"; }
# frames_during SECONDS OUTPUT...: the frames the wallpaper showed on each OUTPUT in the next
# SECONDS, one a line, then the seconds the log spans meanwhile.
frames_during() {
    local first seconds=$1
    shift
    first=$(log_end)
    sleep "$seconds"
    python3 "$(dirname "$0")/../tools/layer_commits.py" "$LOG" "$first" "$(log_end)" "$@"
}

# The program itself, full screen on the focused output.
run_in_session
wait_for_windows "HEADLESS-[12] 1 1280x720"
covered_output=$(program_windows)
covered_output=${covered_output%% *}
other_output=HEADLESS-1
[ "$covered_output" != HEADLESS-1 ] || other_output=HEADLESS-2
echo "the program is full screen on $covered_output"
wait_for_outputs_figure "$WORK_DIR/run/covered.png"
sleep 1
read -r -d '' covered uncovered _ < <(frames_during 5 "$covered_output" "$other_output") || true
echo "under the full-screen window: $covered frames in 5 s, beside it $uncovered"
[ "$covered" -le 10 ] || fail "under a full-screen window the wallpaper showed $covered frames in 5 s"
[ "$uncovered" -ge 10 ] || fail "beside the full-screen window the wallpaper showed only $uncovered frames in 5 s"

press_until '[ -s "$WORK_DIR/run/status" ]' -k Escape
read -r -d '' again beside _ < <(frames_during 2 "$covered_output" "$other_output") || true
echo "in the 2 s after the window went: $again frames, beside it $beside"
[ "$beside" -ge 4 ] || fail "the wallpaper showed only $beside frames in 2 s on the output never covered"
[ "$again" -ge $((beside / 2)) ] ||
    fail "2 s after the full-screen window went, the wallpaper showed $again frames there, $beside beside it"

end_wallpaper wall
echo "wayland wallpaper rest: ok"
