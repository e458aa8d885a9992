#!/usr/bin/env bash
# xscreensaver's own settings tool previews the program: set up by the README's steps and chosen
# as the only screen saver, the tool runs the daemon's line with its preview pane's window added
# ("--root --window-id 0x..."), and the pane shows the kaleidoscope. Closing the tool ends it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/daemon_lib.sh"

command -v xscreensaver-settings >/dev/null 2>&1 ||
    fail "xscreensaver-settings is missing (tools/install-deps.sh test installs xscreensaver)"

start_xvfb 1280x1024 -ac
start_daemon
# Chosen in the tool's list as a user would: only this screen saver (the list counts from 0).
printf 'mode:\tone\nselected:\t%d\n' $((HACK_NUMBER - 1)) >>"$USER_HOME/.xscreensaver"
as_user xscreensaver-settings >"$WORK_DIR/settings.log" 2>&1 &
SETTINGS_PID=$!

preview_line() { pgrep -a -u "$USER_NAME" -f "^$HACK --root --window-id " || true; }
LINE=""
for _ in $(seq 1 100); do
    LINE=$(preview_line)
    [ -n "$LINE" ] && break
    kill -0 "$SETTINGS_PID" 2>/dev/null || fail "the settings tool ended: $(tail -5 "$WORK_DIR/settings.log")"
    sleep 0.2
done
[ -n "$LINE" ] || fail "the settings tool did not start the program for its preview: $(tail -5 "$WORK_DIR/settings.log")"
PANE=${LINE##* }

deviation=0
for _ in $(seq 1 120); do
    deviation=$(import -window "$PANE" png:- 2>/dev/null | convert - -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
    python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" && break
    [ -n "$(preview_line)" ] || fail "the preview ended: $(tail -5 "$WORK_DIR/settings.log")"
    sleep 0.5
done
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.03 else 1)" "$deviation" ||
    fail "the preview pane $PANE shows no kaleidoscope (deviation $deviation)"
ids=$(xdotool search --name '^Prismhollow$' 2>/dev/null || true)
[ -z "$ids" ] || fail "the program made a window of its own: $ids"

# The tool itself, below the shell that started it as the user.
pkill -TERM -P "$SETTINGS_PID" || fail "the settings tool is gone"
for _ in $(seq 1 25); do
    [ -n "$(preview_line)" ] || break
    sleep 0.2
done
[ -z "$(preview_line)" ] || fail "the preview still runs 5 s after the settings tool closed"
echo "xscreensaver-settings preview: the pane $PANE shows the kaleidoscope"
