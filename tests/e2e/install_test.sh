#!/usr/bin/env bash
# Installs the build into a staging directory as a distribution package would, then checks that
# it holds exactly the program, its desktop entry and AppStream description, its icons, its manual
# pages, what xscreensaver and MATE's screen saver look for and the command that adds it to a
# user's xscreensaver list, and that each of them works: the program starts, the entries and the
# description validate, the description's screenshot is the source's, both pages render, the
# daemon's description names the hack its link leads to. Needs no display.
set -euo pipefail

PROGRAM=$(realpath "${1:?usage: $0 PATH_TO_PRISMHOLLOW}")
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
WORK_DIR=$(mktemp -d)
trap 'rm -rf "$WORK_DIR"' EXIT
STAGE=$WORK_DIR/stage

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

require() {
    command -v "$1" >/dev/null 2>&1 || fail "$1 is missing (Debian package $2; tools/install-deps.sh test installs it)"
}
require desktop-file-validate desktop-file-utils
require man man-db
require appstreamcli appstream
VERSION=${PRISM_VERSION:?the project version, set by CTest}

# The build directory is the one holding the program's CMake cache.
BUILD_DIR=$(dirname "$PROGRAM")
while [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; do
    [ "$BUILD_DIR" != / ] || fail "no CMake build directory above $PROGRAM"
    BUILD_DIR=$(dirname "$BUILD_DIR")
done

DESTDIR=$STAGE cmake --install "$BUILD_DIR" --prefix /usr >"$WORK_DIR/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK_DIR/install.log")"

# Exactly these files, nothing more (no libraries, headers, tests or tools).
ICON_SIZES="16 22 24 32 48 64 128 256"
{
    echo usr/bin/prismhollow
    echo usr/bin/prismhollow-add-to-xscreensaver
    echo usr/share/applications/prismhollow.desktop
    echo usr/share/applications/screensavers/prismhollow.desktop
    echo usr/share/metainfo/io.github.prismhollow.Prismhollow.metainfo.xml
    for size in $ICON_SIZES; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/prismhollow.png"
    done
    echo usr/share/man/man6/prismhollow.6
    echo usr/share/man/man6/prismhollow-add-to-xscreensaver.6
    echo usr/share/xscreensaver/config/prismhollow.xml
    echo usr/libexec/xscreensaver/prismhollow
} | sort >"$WORK_DIR/expected"
(cd "$STAGE" && find . ! -type d | sed 's#^\./##' | sort) >"$WORK_DIR/actual"
diff -u "$WORK_DIR/expected" "$WORK_DIR/actual" >"$WORK_DIR/files.diff" ||
    fail "the staged install differs from the expected files:
$(cat "$WORK_DIR/files.diff")"

# The installed program is an executable whose libraries are all found.
installed=$STAGE/usr/bin/prismhollow
[ -x "$installed" ] || fail "the installed program is not executable"
[ "$(head -c 4 "$installed" | od -An -c | tr -d ' ')" = 177ELF ] || fail "the installed program is not an ELF file"
ldd "$installed" >"$WORK_DIR/ldd.out" 2>&1 || fail "ldd cannot read the program: $(cat "$WORK_DIR/ldd.out")"
! grep -q "not found" "$WORK_DIR/ldd.out" || fail "libraries are missing: $(grep "not found" "$WORK_DIR/ldd.out")"

# The daemon's hack is a relative link to the installed program, so the staged tree can move.
hack=$STAGE/usr/libexec/xscreensaver/prismhollow
[ -L "$hack" ] || fail "the daemon's hack is not a link"
case "$(readlink "$hack")" in /*) fail "the hack links to an absolute path: $(readlink "$hack")" ;; esac
[ "$(realpath "$hack")" = "$(realpath "$installed")" ] || fail "the hack leads to $(realpath "$hack")"

# The description the daemon lists it by: its name (the hack's file name), a label, the command
# that draws on the daemon's window, the settings (glow and mirrors on unless unticked, the wedges
# changing unless a count is chosen, the frames a second from 5 to 144, 30 by default) and a
# description.
python3 - "$STAGE/usr/share/xscreensaver/config/prismhollow.xml" <<'EOF_XML' || fail "the daemon's description is wrong"
import sys
import xml.etree.ElementTree as tree

saver = tree.parse(sys.argv[1]).getroot()
assert saver.tag == "screensaver", saver.tag
assert saver.get("name") == "prismhollow", saver.get("name")
assert saver.get("_label") == "Prismhollow", saver.get("_label")
assert [child.tag for child in saver] == ["command", "boolean", "boolean", "select", "number", "_description"], \
    [child.tag for child in saver]
assert saver.find("command").get("arg") == "--root", saver.find("command").attrib
assert [(box.get("arg-set"), box.get("arg-unset")) for box in saver.findall("boolean")] == \
    [(None, "--no-glow"), (None, "--no-mirrors")], [box.attrib for box in saver.findall("boolean")]
choices = [option.get("arg-set") for option in saver.find("select")]
assert choices == [None] + ["--wedges %d" % count for count in range(10, 25, 2)], choices
rate = saver.find("number").attrib
assert (rate.get("arg"), rate.get("low"), rate.get("high"), rate.get("default")) == ("--fps %", "5", "144", "30"), rate
assert len(saver.find("_description").text.split()) > 20, "the description is too short"
EOF_XML

# Each icon is the committed artwork, a PNG of the size its directory names.
for size in $ICON_SIZES; do
    icon=$STAGE/usr/share/icons/hicolor/${size}x${size}/apps/prismhollow.png
    cmp -s "$icon" "$SOURCE_DIR/resources/icons/hicolor/${size}x${size}/apps/prismhollow.png" ||
        fail "the ${size}x${size} icon is not the one in resources/"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "the ${size}x${size} icon is not a PNG"
    # IHDR width and height: big-endian words at offsets 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}')
    [ "$width/$height" = "$size/$size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

# The desktop entry validates and points at what was installed.
entry=$STAGE/usr/share/applications/prismhollow.desktop
desktop-file-validate "$entry" >"$WORK_DIR/validate.out" 2>&1 ||
    fail "desktop-file-validate rejects the entry: $(cat "$WORK_DIR/validate.out")"
[ ! -s "$WORK_DIR/validate.out" ] || fail "desktop-file-validate complains: $(cat "$WORK_DIR/validate.out")"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type is '$(key Type)'"
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
[ -x "$STAGE/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec '$(key Exec)' is not the installed program"
[ "$(key Icon)" = prismhollow ] || fail "Icon is '$(key Icon)', the installed icons are prismhollow.png"

# MATE's screen saver runs only hacks from the system's hack folders: its entry starts the hack
# link by its installed path, as Debian's entries do, and is shown only in MATE.
saver_entry=$STAGE/usr/share/applications/screensavers/prismhollow.desktop
desktop-file-validate "$saver_entry" >"$WORK_DIR/validate.out" 2>&1 ||
    fail "desktop-file-validate rejects the screen-saver entry: $(cat "$WORK_DIR/validate.out")"
# The one hint allowed: Screensaver is no main menu category, as in every entry of its kind.
! grep -v "hint: value \"Screensaver;\" for key \"Categories\"" "$WORK_DIR/validate.out" ||
    fail "desktop-file-validate complains about the screen-saver entry"
saver_key() { sed -n "s/^$1=//p" "$saver_entry"; }
[ "$(saver_key Exec)" = "/usr/libexec/xscreensaver/prismhollow --root" ] || fail "the screen saver's Exec is '$(saver_key Exec)'"
[ "$(saver_key TryExec)" = /usr/libexec/xscreensaver/prismhollow ] || fail "TryExec is '$(saver_key TryExec)'"
[ "$(saver_key Categories)" = "Screensaver;" ] || fail "the screen saver's Categories are '$(saver_key Categories)'"
[ "$(saver_key OnlyShowIn)" = "MATE;" ] || fail "OnlyShowIn is '$(saver_key OnlyShowIn)'"
[ "$(saver_key Name)" = Prismhollow ] && [ -n "$(saver_key Comment)" ] || fail "the screen saver's Name or Comment is wrong"

# AppStream's description validates, names the installed menu entry and carries the version.
metainfo=$STAGE/usr/share/metainfo/io.github.prismhollow.Prismhollow.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$WORK_DIR/appstream.out" 2>&1 ||
    fail "appstreamcli rejects the metadata: $(cat "$WORK_DIR/appstream.out")"
grep -q '<launchable type="desktop-id">prismhollow.desktop</launchable>' "$metainfo" || fail "the metadata names another entry"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metadata's release is not $VERSION"
# What software centres show beside the name: the developer, and screenshots that are the source's
# own pictures at the project's address, of the size the metadata gives.
python3 - "$metainfo" "$SOURCE_DIR" <<'EOF_APPSTREAM' || fail "the metadata's developer or screenshot is wrong"
import os
import struct
import sys
import xml.etree.ElementTree as tree

component = tree.parse(sys.argv[1]).getroot()
developer = component.find("developer")
assert developer is not None and developer.get("id") and developer.findtext("name"), "no developer with an id and a name"
published = component.findtext("url[@type='homepage']") + "/raw/main/"
images = component.findall("screenshots/screenshot/image")
assert images, "no screenshot"
for image in images:
    assert image.text.startswith(published), image.text + " is not at " + published
    path = os.path.join(sys.argv[2], image.text[len(published):])
    assert os.path.isfile(path), image.text + " is no file of the source"
    with open(path, "rb") as picture:
        header = picture.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    size = struct.unpack(">II", header[16:24])
    assert size == (int(image.get("width")), int(image.get("height"))), "%s is %dx%d" % ((path,) + size)
EOF_APPSTREAM

# The manual page renders without a single groff warning and tells what a user needs.
page=$STAGE/usr/share/man/man6/prismhollow.6
MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -E UTF-8 -l "$page" >"$WORK_DIR/man.out" 2>"$WORK_DIR/man.err" ||
    fail "man -l cannot render the page: $(cat "$WORK_DIR/man.err")"
[ ! -s "$WORK_DIR/man.err" ] || fail "the page renders with warnings: $(cat "$WORK_DIR/man.err")"
sed 's/.\x08//g' "$WORK_DIR/man.out" >"$WORK_DIR/man.txt"  # drop overstriking, if any
for text in "PRISMHOLLOW(6)" "prismhollow - full-screen animated kaleidoscope" \
    KEYS Escape F1 "Left arrow, Right arrow" "1 to 8" "Up arrow, S" "Down arrow" \
    snap_%03d_x_%03d_%d.png "current directory" "never overwritten" \
    "Error Creating OpenGL Window" "RegisterClassEx Failed!" "Error Registering Window Class!" \
    "EXIT STATUS" "SCREEN SAVER" FILES ENVIRONMENT "SEE ALSO" /s /p /c /a --root --window-id XSCREENSAVER_WINDOW \
    XDG_CONFIG_HOME WAYLAND_DISPLAY prismhollow.conf prismhollow.scr --version --help prismhollow-add-to-xscreensaver \
    mate-screensaver-preferences swayidle; do
    grep -qF -- "$text" "$WORK_DIR/man.txt" || fail "the rendered page lacks '$text'"
done
grep -q "Prismhollow $VERSION" "$WORK_DIR/man.txt" || fail "the page does not carry the version $VERSION"
# The command has a page of its own, which renders as cleanly and tells how to add and remove.
# Its title, written twice, fills an 80-column header, which groff 1.23 shortens to
# "PRISMHOLLOW-A...O-XSCREENSAVER(6)": the page is read at 100 columns, where every groff shows it whole.
command_page=$STAGE/usr/share/man/man6/prismhollow-add-to-xscreensaver.6
MANWIDTH=100 MANPAGER=cat PAGER=cat man --warnings -E UTF-8 -l "$command_page" >"$WORK_DIR/command-page.out" \
    2>"$WORK_DIR/man.err" || fail "man -l cannot render the command's page: $(cat "$WORK_DIR/man.err")"
[ ! -s "$WORK_DIR/man.err" ] || fail "the command's page renders with warnings: $(cat "$WORK_DIR/man.err")"
sed 's/.\x08//g' "$WORK_DIR/command-page.out" >"$WORK_DIR/command-page.txt"
grep -qE '^ +prismhollow-add-to-xscreensaver +- +[a-z]' "$WORK_DIR/command-page.txt" || fail "the command's page has no NAME line"
for text in "PRISMHOLLOW-ADD-TO-XSCREENSAVER(6)" --remove --help "~/.xscreensaver" \
    "EXIT STATUS" "Prismhollow $VERSION"; do
    grep -qF -- "$text" "$WORK_DIR/command-page.txt" || fail "the command's page lacks '$text'"
done

echo "install: ok"
