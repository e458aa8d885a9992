#!/usr/bin/env bash
# The installed prismhollow-add-to-xscreensaver on the files a user may have: none, one written by
# xscreensaver's settings, one with settings but no list, one that already has Prismhollow, and one
# reached through a link. It adds exactly one line for the program beside it, keeps every other
# line, and changes nothing on a second run; --remove then leaves each file byte for byte as it was
# before, and --help or an argument it does not know leaves it untouched. (The daemon test runs the
# daemon on its result.)
source "$(dirname "$0")/lib.sh"

SYSTEM_DEFAULTS=/etc/X11/app-defaults/XScreenSaver
[ -r "$SYSTEM_DEFAULTS" ] || fail "xscreensaver is not installed (tools/install-deps.sh test installs it)"

stage_install "$WORK_DIR/stage"
COMMAND=$WORK_DIR/stage/usr/bin/prismhollow-add-to-xscreensaver
INSTALLED=$WORK_DIR/stage/usr/bin/prismhollow

# entries FILE HEADER: the commands of the list HEADER starts, one a line, blanks squeezed.
entries() {
    awk -v header="$2" '
        !listing && index($0, header) == 1 { listing = 1; sub(/^[^:]*:/, "") }
        listing { line = $0; more = (line ~ /\\$/); sub(/\\$/, "", line); print line; if (!more) exit }' "$1" |
        sed 's/\\n/\n/g' | tr -s ' \t' ' ' | sed 's/^ //; s/ $//' | grep -v '^$' || true
}

# add HOME_DIR: runs the command for the user whose home that is; its output goes to $WORK_DIR/said.
add() {
    HOME=$1 "$COMMAND" >"$WORK_DIR/said" 2>&1 || fail "the command failed in $1: $(cat "$WORK_DIR/said")"
}

# runs_twice HOME_DIR: a second run says so and leaves the file as the first left it.
runs_twice() {
    cp "$1/.xscreensaver" "$WORK_DIR/after-first"
    add "$1"
    grep -q "already lists Prismhollow" "$WORK_DIR/said" || fail "the second run said: $(cat "$WORK_DIR/said")"
    cmp -s "$1/.xscreensaver" "$WORK_DIR/after-first" || fail "the second run changed $1/.xscreensaver"
}

OURS="GL: $INSTALLED --root"
entries "$SYSTEM_DEFAULTS" "*programs:" >"$WORK_DIR/system"
[ "$(wc -l <"$WORK_DIR/system")" -gt 100 ] || fail "the system's list was not read: $(head -3 "$WORK_DIR/system")"
{ cat "$WORK_DIR/system"; echo "$OURS"; } >"$WORK_DIR/system-and-ours"

# removes HOME_DIR BEFORE: --remove takes the line out again, leaving the file as BEFORE ("" for
# none), and a second --remove finds nothing to take out.
removes() {
    HOME=$1 "$COMMAND" --remove >"$WORK_DIR/said" 2>&1 || fail "--remove failed in $1: $(cat "$WORK_DIR/said")"
    grep -q "^Took Prismhollow out" "$WORK_DIR/said" || fail "--remove said: $(cat "$WORK_DIR/said")"
    if [ -z "$2" ]; then
        [ ! -e "$1/.xscreensaver" ] || fail "--remove left a file where there was none: $(head -5 "$1/.xscreensaver")"
        return
    fi
    cmp "$1/.xscreensaver" "$2" || fail "--remove did not leave $1/.xscreensaver as it was: $(diff "$2" "$1/.xscreensaver")"
    HOME=$1 "$COMMAND" --remove >"$WORK_DIR/said" 2>&1 || fail "a second --remove failed: $(cat "$WORK_DIR/said")"
    grep -q "nothing changed" "$WORK_DIR/said" || fail "a second --remove said: $(cat "$WORK_DIR/said")"
    cmp -s "$1/.xscreensaver" "$2" || fail "a second --remove changed $1/.xscreensaver"
}

# No file: the system's list, every entry in its order, and Prismhollow last.
mkdir "$WORK_DIR/fresh"
add "$WORK_DIR/fresh"
grep -q "^Added Prismhollow" "$WORK_DIR/said" || fail "the fresh run said: $(cat "$WORK_DIR/said")"
entries "$WORK_DIR/fresh/.xscreensaver" "programs:" | diff -u "$WORK_DIR/system-and-ours" - >"$WORK_DIR/diff" ||
    fail "the new list is not the system's and Prismhollow: $(head -20 "$WORK_DIR/diff")"
runs_twice "$WORK_DIR/fresh"

# A file the settings dialog wrote: settings before and after the list, entries of every form.
mkdir "$WORK_DIR/user"
printf '%s\n' '# XScreenSaver Preferences File' 'mode:		one' 'selected:	1' 'lock:		True' \
    'programs:								      \' \
    '				maze --root				    \n\' \
    '-  GL: 				superquadrics --root			    \n\' \
    '  "Custom":		xdaliclock --root --cycle		    \n' \
    '' 'pointerHysteresis:	10' >"$WORK_DIR/user/.xscreensaver"
chmod 600 "$WORK_DIR/user/.xscreensaver"
cp "$WORK_DIR/user/.xscreensaver" "$WORK_DIR/user-before"
add "$WORK_DIR/user"
printf '%s\n' 'maze --root' '- GL: superquadrics --root' '"Custom": xdaliclock --root --cycle' "$OURS" >"$WORK_DIR/user-expected"
entries "$WORK_DIR/user/.xscreensaver" "programs:" | diff -u "$WORK_DIR/user-expected" - >"$WORK_DIR/diff" ||
    fail "the user's list is not kept with Prismhollow added: $(cat "$WORK_DIR/diff")"
# Every other line stays as it was; the list's last line only gains the "\" that continues it.
diff "$WORK_DIR/user-before" "$WORK_DIR/user/.xscreensaver" | grep '^[<>]' >"$WORK_DIR/diff" || true
[ "$(grep -c '^<' "$WORK_DIR/diff")" -eq 1 ] && [ "$(grep -c '^>' "$WORK_DIR/diff")" -eq 2 ] ||
    fail "more than the list's end changed: $(cat "$WORK_DIR/diff")"
grep -qF '<   "Custom":		xdaliclock --root --cycle		    \n' "$WORK_DIR/diff" || fail "an unexpected line changed: $(cat "$WORK_DIR/diff")"
[ "$(stat -c %a "$WORK_DIR/user/.xscreensaver")" = 600 ] || fail "the file's permissions changed"
runs_twice "$WORK_DIR/user"

# Settings but no list: kept, followed by the system's list with Prismhollow.
mkdir "$WORK_DIR/settings-only"
printf 'lock:\t\tTrue\ntimeout:\t0:05:00\n' >"$WORK_DIR/settings-only/.xscreensaver"
cp "$WORK_DIR/settings-only/.xscreensaver" "$WORK_DIR/settings-only-before"
add "$WORK_DIR/settings-only"
[ "$(head -2 "$WORK_DIR/settings-only/.xscreensaver")" = "$(printf 'lock:\t\tTrue\ntimeout:\t0:05:00')" ] ||
    fail "the settings were not kept"
entries "$WORK_DIR/settings-only/.xscreensaver" "programs:" | diff -q "$WORK_DIR/system-and-ours" - >/dev/null ||
    fail "the settings-only file did not get the system's list and Prismhollow"

# Prismhollow already there, even switched off or from another place: nothing changes.
mkdir "$WORK_DIR/present"
printf '%s\n' 'programs:	\' '  maze --root	\n\' '- GL: /opt/prism/bin/prismhollow --root' >"$WORK_DIR/present/.xscreensaver"
cp "$WORK_DIR/present/.xscreensaver" "$WORK_DIR/present-before"
add "$WORK_DIR/present"
cmp -s "$WORK_DIR/present/.xscreensaver" "$WORK_DIR/present-before" || fail "a list with Prismhollow was changed"

# A last entry without its "\n", in a file reached through a link: the link stays, the file it
# leads to gets Prismhollow as an entry of its own.
mkdir "$WORK_DIR/linked" "$WORK_DIR/dotfiles"
printf '%s\n' 'programs:	\' '  maze --root	\n\' '  attraction --root' >"$WORK_DIR/dotfiles/xscreensaver"
cp "$WORK_DIR/dotfiles/xscreensaver" "$WORK_DIR/linked-before"
ln -s ../dotfiles/xscreensaver "$WORK_DIR/linked/.xscreensaver"
add "$WORK_DIR/linked"
[ -L "$WORK_DIR/linked/.xscreensaver" ] || fail "the link was replaced by a file"
printf '%s\n' 'maze --root' 'attraction --root' "$OURS" >"$WORK_DIR/linked-expected"
entries "$WORK_DIR/dotfiles/xscreensaver" "programs:" | diff -u "$WORK_DIR/linked-expected" - >"$WORK_DIR/diff" ||
    fail "the linked file's list is wrong: $(cat "$WORK_DIR/diff")"

removes "$WORK_DIR/fresh" ""
removes "$WORK_DIR/user" "$WORK_DIR/user-before"
removes "$WORK_DIR/settings-only" "$WORK_DIR/settings-only-before"
removes "$WORK_DIR/linked" "$WORK_DIR/linked-before"
[ -L "$WORK_DIR/linked/.xscreensaver" ] || fail "--remove replaced the link by a file"
# A Prismhollow line the command did not add stays, and --remove says it did not take it out.
status=0
HOME=$WORK_DIR/present "$COMMAND" --remove >"$WORK_DIR/said" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "--remove of a line of the user's own ended with $status: $(cat "$WORK_DIR/said")"
cmp -s "$WORK_DIR/present/.xscreensaver" "$WORK_DIR/present-before" || fail "--remove changed a line of the user's own"

# --help answers; an argument the command does not know is refused; neither touches the file.
mkdir "$WORK_DIR/asked"
cp "$WORK_DIR/user-before" "$WORK_DIR/asked/.xscreensaver"
while IFS='|' read -r expected arguments; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    HOME=$WORK_DIR/asked "$COMMAND" $arguments >"$WORK_DIR/said" 2>"$WORK_DIR/said-error" || status=$?
    [ "$status" -eq "$expected" ] || fail "'$arguments' ended with $status: $(cat "$WORK_DIR/said-error")"
    cmp -s "$WORK_DIR/asked/.xscreensaver" "$WORK_DIR/user-before" || fail "'$arguments' changed the file"
    [ ! -e "$WORK_DIR/asked/--remove" ] || fail "'$arguments' wrote a file"
    grep -q "^usage: prismhollow-add-to-xscreensaver" "$WORK_DIR/said" "$WORK_DIR/said-error" ||
        fail "'$arguments' gave no usage: $(cat "$WORK_DIR/said" "$WORK_DIR/said-error")"
done <<'CASES'
0|--help
0|-h
2|--bogus
2|/tmp/other
2|--remove --help
2|--help --remove
CASES
[ "$(ls -A "$WORK_DIR/asked")" = ".xscreensaver" ] || fail "an argument left a file behind: $(ls -A "$WORK_DIR/asked")"
echo "xscreensaver list: ok"
