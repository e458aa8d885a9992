#!/usr/bin/env bash
# On Wayland the program draws only the surfaces the compositor asks frames of: on its own, its
# workspace hidden, it swaps no buffers until the workspace is shown again; as the saver over two
# outputs of one size, whose second shows a copy of the first's figure, either output's workspace
# hidden, the other goes on showing a moving figure of its own. Which output a sway focuses first
# and lists first differs between releases, so each output is hidden in turn.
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

# shown_workspace OUTPUT: the name of the workspace sway shows on OUTPUT.
shown_workspace() {
    as_session_user swaymsg -t get_outputs | python3 -c '
import json, sys
print(next(o["current_workspace"] for o in json.load(sys.stdin) if o["name"] == sys.argv[1]))' "$1"
}

# The program on its own, on the focused output's workspace.
run_in_session
wait_for_windows "HEADLESS-[12] 1 1280x720"
output=$(program_windows)
output=${output%% *}
workspace=$(shown_workspace "$output")
swaps_resume "the program on its own, shown"
as_session_user swaymsg -q "focus output $output; workspace 5" || fail "sway would not show another workspace"
swaps_while_unseen "the program's workspace hidden" 6
as_session_user swaymsg -q "workspace $workspace" || fail "sway would not show the program's workspace again"
swaps_resume "the program's workspace shown again"
press_until '[ -s "$WORK_DIR/run/status" ]' -k Escape
[ "$(program_status)" = 0 ] || fail "Escape ended the program with $(program_status)"

# The saver over both outputs; each output's workspace hidden in turn.
rm -f "$WORK_DIR/run/status" "$WORK_DIR/run/swaps"
run_in_session /s
wait_for_windows "HEADLESS-1 1 1280x720"$'\n'"HEADLESS-2 1 1280x720"
swaps_resume "the saver, shown"
for hidden in HEADLESS-1 HEADLESS-2; do
    shown=HEADLESS-1
    [ "$hidden" = HEADLESS-2 ] || shown=HEADLESS-2
    workspace=$(shown_workspace "$hidden")
    as_session_user swaymsg -q "focus output $hidden; workspace 7" || fail "sway would not hide $hidden's workspace"
    # The other output's figure moves on: two pictures of it a second apart differ.
    sleep 1
    as_session_user grim -o "$shown" "$WORK_DIR/run/first.png"
    sleep 1
    as_session_user grim -o "$shown" "$WORK_DIR/run/second.png"
    difference=$(compare -metric AE "$WORK_DIR/run/first.png" "$WORK_DIR/run/second.png" null: 2>&1 || true)
    [ "${difference%% *}" -gt 1000 ] 2>/dev/null ||
        fail "$shown stood still while $hidden's workspace was hidden ($difference pixels changed)"
    [ ! -e "$WORK_DIR/run/status" ] || fail "the saver ended: $(cat "$WORK_DIR/run/stderr")"
    as_session_user swaymsg -q "workspace $workspace" || fail "sway would not show $hidden's workspace again"
    swaps_resume "the saver's $hidden shown again"
done
press_until '[ -s "$WORK_DIR/run/status" ]' -k space
[ "$(program_status)" = 0 ] || fail "a key ended the saver with $(program_status)"
echo "wayland rest: ok"
