#!/usr/bin/env bash
# --version and --help (-V and -h, anywhere on the line) answer on standard output with status 0 and open no window: run without a
# display, any attempt at a window would end with the window-creation error and status 1.
source "$(dirname "$0")/lib.sh"

VERSION=${PRISM_VERSION:?the project version, set by CTest}

# answer ARGUMENT...: runs the program without a display and prints what it wrote on standard output.
answer() {
    local status=0
    (cd "$WORK_DIR" && env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") ||
        status=$?
    [ "$status" -eq 0 ] || fail "$* ended with status $status: $(cat "$WORK_DIR/stderr")"
    [ ! -s "$WORK_DIR/stderr" ] || fail "$* wrote on standard error: $(cat "$WORK_DIR/stderr")"
    cat "$WORK_DIR/stdout"
}

for asked in --version -V "/s --wedges 12 --version"; do
    [ "$(answer $asked)" = "prismhollow $VERSION" ] || fail "$asked printed '$(cat "$WORK_DIR/stdout")'"
done
help=$(answer --help)
[ "$(answer --root -h)" = "$help" ] || fail "-h after --root printed another text: $(cat "$WORK_DIR/stdout")"
# The usage first: its first line names the program, the others are its other forms or the rest
# of the form before them, indented under its switches.
usage=$(echo "$help" | sed '/^$/,$d')
[[ "$(echo "$usage" | head -n 1)" == "usage: prismhollow "* ]] || fail "--help did not start with the usage: $help"
echo "$usage" | tail -n +2 | grep -Eqv '^       prismhollow |^                   \[' &&
    fail "the usage has other lines than its forms: $usage"
for part in "/s" "/p WINDOW" "/c[:WINDOW]" "/a" "--root" "--window-id WINDOW" "--wallpaper" "--glow" "--no-glow" \
    "--mirrors" "--no-mirrors" "--wedges N|changing" "--monitors CHOICE" "--fps N" "--check-settings" "--version" \
    "--help"; do
    [[ "$usage" == *"$part"* ]] || fail "the usage lacks '$part': $usage"
    # Then one line for every switch, the GNU way: indented, the switch (after its short form),
    # what it does.
    awk -v switch="$part" '{ line = $0; sub(/^  -[a-zA-Z], /, "  ", line) }
        index(line, "  " switch "  ") == 1 && substr(line, length(switch) + 5) ~ /[a-z]/ {found = 1} END {exit !found}' \
        <<<"$help" || fail "--help has no line saying what $part does: $help"
done

# The usage after an error message is the same text.
status=0
env -u DISPLAY "$PROGRAM" --bogus >/dev/null 2>"$WORK_DIR/stderr" || status=$?
[ "$status" -eq 2 ] || fail "an unknown switch ended with status $status"
[ "$(sed -n '2,$p' "$WORK_DIR/stderr")" = "$usage" ] || fail "the usage after an error differs: $(cat "$WORK_DIR/stderr")"
echo "version and help: ok"
