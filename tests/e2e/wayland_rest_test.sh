#!/usr/bin/env bash
# On Wayland the program draws only the surfaces the compositor asks frames of: on its own, its
# workspace hidden, it swaps no buffers until the workspace is shown again; as the saver over two
# outputs of one size, whose second shows a copy of the first's figure, the first output's workspace
# hidden, the second goes on showing a moving figure of its own.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/swap_count_lib.sh"

BACKGROUND="#20c020"
# Moving the focus to another output leaves the pointer where it is, so the saver sees no input.
start_sway 2 "xwayland disable"$'\n'"mouse_warping none"
build_swap_counter
# sway starts the program with its own environment: the launcher adds the counter's.
write_launcher() {
    cat >"$WORK_DIR/launch" <<LAUNCH
#!/bin/sh
cd "$WORK_DIR/run" || exit 1
export ${COUNTED_ENV[*]}
"$WORK_DIR/prismhollow" "\$@" >stdout 2>stderr
echo \$? >status
LAUNCH
    chmod 755 "$WORK_DIR/launch"
}

# The program on its own, on the first output's workspace 1.
run_in_session
wait_for_windows "HEADLESS-1 1 1280x720"
swaps_resume "the program on its own, shown"
as_session_user swaymsg -q workspace 5 || fail "sway would not show another workspace"
swaps_while_unseen "the program's workspace hidden" 6
as_session_user swaymsg -q workspace 1 || fail "sway would not show the program's workspace again"
swaps_resume "the program's workspace shown again"
press_until '[ -s "$WORK_DIR/run/status" ]' -k Escape
[ "$(program_status)" = 0 ] || fail "Escape ended the program with $(program_status)"

# The saver over both outputs; the first output's workspace hidden.
rm -f "$WORK_DIR/run/status" "$WORK_DIR/run/swaps"
run_in_session /s
wait_for_windows "HEADLESS-1 1 1280x720"$'\n'"HEADLESS-2 1 1280x720"
swaps_resume "the saver, shown"
as_session_user swaymsg -q "focus output HEADLESS-1; workspace 7" || fail "sway would not hide the first output's workspace"
# The second output's figure moves on: two pictures of it a second apart differ.
sleep 1
as_session_user grim -o HEADLESS-2 "$WORK_DIR/run/first.png"
sleep 1
as_session_user grim -o HEADLESS-2 "$WORK_DIR/run/second.png"
difference=$(compare -metric AE "$WORK_DIR/run/first.png" "$WORK_DIR/run/second.png" null: 2>&1 || true)
[ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
    fail "the shown output stood still while the other's workspace was hidden ($difference pixels changed)"
[ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended: $(cat "$WORK_DIR/run/stderr")"
as_session_user swaymsg -q "workspace 1" || fail "sway would not show the first output's workspace again"
swaps_resume "the saver's first output shown again"
press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status)"
echo "wayland rest: ok"
