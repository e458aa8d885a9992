#!/usr/bin/env bash
# The Debian package `make package` builds: its name and fields, dependencies that cover every
# library the program links, every installed file in its place, AppStream metadata and lintian
# clean; then, as root, dpkg -i, the program and the daemon's hack link from /usr, and dpkg -r
# leaving nothing behind. Needs no display.
source "$(dirname "$0")/lib.sh"

VERSION=${PRISM_VERSION:?the project version, set by CTest}
for tool in cpack:cmake lintian:lintian appstreamcli:appstream dpkg-shlibdeps:dpkg-dev; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        fail "${tool%%:*} is missing (Debian package ${tool#*:}; tools/install-deps.sh test installs it)"
done

build_package
[ "$(basename "$PACKAGE")" = "prismhollow_${VERSION}_amd64.deb" ] || fail "the package is named $(basename "$PACKAGE")"
field() { dpkg-deb -f "$PACKAGE" "$1"; }
[ "$(field Package)" = prismhollow ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Suggests)" = "xscreensaver | mate-screensaver | swayidle" ] || fail "Suggests: $(field Suggests)"
[ "$(field Recommends)" = "libdecor-0-plugin-1-cairo" ] || fail "Recommends: $(field Recommends)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "Maintainer or Description is empty"

# Every library the program links directly comes from a package the Depends field names.
depends=" $(field Depends | tr ',|' '  ') "
mkdir "$WORK_DIR/unpacked"
dpkg-deb -x "$PACKAGE" "$WORK_DIR/unpacked"
binary=$WORK_DIR/unpacked/usr/bin/prismhollow
for soname in $(objdump -p "$binary" | awk '/NEEDED/ {print $2}'); do
    path=$(ldd "$binary" | awk -v name="$soname" '$1 == name {print $3}')
    [ -n "$path" ] || fail "ldd does not find $soname"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
        fail "no package owns $path"
    owner=${owner%%:*}
    [[ "$depends" == *" $owner "* ]] || fail "$soname comes from $owner, which Depends lacks: $(field Depends)"
done

# What the install rules put under /usr is in the package at the same place (manual pages
# compressed, as Debian has them), with Debian's copyright and changelog beside it.
stage_install "$WORK_DIR/stage"
(cd "$WORK_DIR/stage" && find . ! -type d | sed 's#^\./##; s#^\(usr/share/man/.*\)$#\1.gz#') >"$WORK_DIR/expected"
printf '%s\n' usr/share/doc/prismhollow/copyright usr/share/doc/prismhollow/changelog.gz >>"$WORK_DIR/expected"
sort -o "$WORK_DIR/expected" "$WORK_DIR/expected"
(cd "$WORK_DIR/unpacked" && find . ! -type d | sed 's#^\./##' | sort) >"$WORK_DIR/packed"
diff -u "$WORK_DIR/expected" "$WORK_DIR/packed" >"$WORK_DIR/files.diff" ||
    fail "the package's files differ from the install's: $(cat "$WORK_DIR/files.diff")"
zcat "$WORK_DIR/unpacked/usr/share/doc/prismhollow/changelog.gz" | head -1 | grep -q "^prismhollow ($VERSION)" ||
    fail "the changelog does not start with version $VERSION"
appstreamcli validate --no-net "$WORK_DIR"/unpacked/usr/share/metainfo/*.metainfo.xml >"$WORK_DIR/appstream.out" 2>&1 ||
    fail "appstreamcli rejects the metadata: $(cat "$WORK_DIR/appstream.out")"

# The manual page documents every switch that --help names, each at the head of an entry of its
# OPTIONS section: one list, read from both, so that the two cannot drift apart.
env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --help >"$WORK_DIR/help.txt" 2>&1 || fail "--help failed: $(cat "$WORK_DIR/help.txt")"
MANWIDTH=80 MANPAGER=cat PAGER=cat man -E UTF-8 -l "$WORK_DIR/unpacked/usr/share/man/man6/prismhollow.6.gz" 2>&1 |
    sed 's/.\x08//g' >"$WORK_DIR/man.txt"
python3 - "$WORK_DIR/help.txt" "$WORK_DIR/man.txt" <<'EOF_SWITCHES' || fail "the manual page and --help name different switches"
import re
import sys


def switches(head):
    """The switches a line's head names: "-h, --help", "/c[:WINDOW]", "--[no-]glow", "--fps=N"."""
    found = set()
    for word in re.split(r"[\s,|]+", head):
        word = word.lstrip("[(")
        if not re.match(r"(--?|/)[A-Za-z[]", word):
            continue
        word = re.split(r"[=:]|\[:", word)[0].rstrip("])")
        found.update({word.replace("[no-]", ""), word.replace("[no-]", "no-")} if "[no-]" in word else {word})
    return found


def head(line):
    return re.split(r"\s{2,}", line.strip())[0]


help_lines = open(sys.argv[1]).read().splitlines()
# --help gives each switch a line of its own: two blanks, the switch, two blanks, what it does.
named = set().union(*(switches(head(line)) for line in help_lines if re.match(r"  [-/]", line)))
assert len(named) > 5, "--help names hardly any switch: %s" % sorted(named)
page = open(sys.argv[2]).read()
options = re.search(r"^OPTIONS\n(.*?)^[A-Z]", page, re.M | re.S)
assert options, "the manual page has no OPTIONS section"
# An entry's head is at the page's first indent; what it says is indented further.
documented = set().union(*(switches(head(line)) for line in options.group(1).splitlines() if re.match(r" {7}\S", line)))
missing = sorted(named - documented)
assert not missing, "OPTIONS has no entry for %s (its entries name %s)" % (missing, sorted(documented))
print("switches in --help and the manual page:", " ".join(sorted(named)))
EOF_SWITCHES

# lintian: it runs to the end, with no error, no warning and no note of missing hardening (its
# other notes for information are printed, not judged).
status=0
lintian -I --fail-on error,warning "$PACKAGE" >"$WORK_DIR/lintian.out" 2>&1 || status=$?
grep -v "running with root privileges" "$WORK_DIR/lintian.out" || true
[ "$status" -eq 0 ] || fail "lintian ended with status $status"
! grep -q "^[EW]: " "$WORK_DIR/lintian.out" || fail "lintian reports errors or warnings"
! grep -q " hardening-" "$WORK_DIR/lintian.out" || fail "lintian finds the program not hardened"

# The program is hardened as Debian's build flags make it: a position-independent executable,
# relocations read-only and bound at start, fortified calls, the stack protector.
readelf -h -d --dyn-syms -W "$binary" >"$WORK_DIR/elf" || fail "readelf cannot read the program"
grep -qE '^ +Type: +DYN ' "$WORK_DIR/elf" && grep -qE '\(FLAGS_1\).* PIE' "$WORK_DIR/elf" || fail "the program is not PIE"
grep -qE '\(BIND_NOW\)|\(FLAGS\).* BIND_NOW' "$WORK_DIR/elf" || fail "the program is not bound at start (BIND_NOW)"
readelf -l -W "$binary" | grep -q GNU_RELRO || fail "the program has no read-only relocations (RELRO)"
grep -qE ' __[a-z_]+_chk(@|$)' "$WORK_DIR/elf" || fail "the program calls no fortified function"
grep -qE ' __stack_chk_fail(@|$)' "$WORK_DIR/elf" || fail "the program has no stack protector"

may_install_package
install_package
[ "$(/usr/bin/prismhollow --version)" = "prismhollow $VERSION" ] || fail "/usr/bin/prismhollow --version: $(/usr/bin/prismhollow --version 2>&1)"
[ "$(readlink -f /usr/libexec/xscreensaver/prismhollow)" = /usr/bin/prismhollow ] ||
    fail "the hack link leads to '$(readlink -f /usr/libexec/xscreensaver/prismhollow)'"
dpkg -L prismhollow >"$WORK_DIR/owned"

dpkg -r prismhollow >"$WORK_DIR/dpkg-remove.log" 2>&1 || fail "dpkg -r failed: $(cat "$WORK_DIR/dpkg-remove.log")"
PACKAGE_INSTALLED=""
status=$(dpkg-query -W -f='${Status}' prismhollow 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] || fail "dpkg still knows the package: $status"
left=""
while read -r path; do
    # Directories the system shares (/usr/bin, ...) stay; Prismhollow's own go with their files.
    if [ -e "$path" ] || [ -L "$path" ]; then
        [ -d "$path" ] && [ -n "$(ls -A "$path")" ] && [[ "$path" != *prismhollow* ]] || left+=" $path"
    fi
done <"$WORK_DIR/owned"
[ -z "$left" ] || fail "left after dpkg -r:$left"
echo "package: ok ($(stat -c %s "$PACKAGE") bytes; Depends: $(field Depends))"
