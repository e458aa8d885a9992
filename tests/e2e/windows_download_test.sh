#!/usr/bin/env bash
# What Windows users download: prismhollow-<version>-windows-x64.zip holds exactly the program,
# the same program as the screen saver, a short text on installing it, and the licence and the
# README of the source, all three texts with Windows line ends;
# the program's version resource and its --version carry the project's version; both programs
# keep ASLR, high-entropy ASLR and DEP; and --help and --version answer under Wine with status 0,
# no window made even for a moment. Skipped where the Windows cross
# toolchain or program is missing, never in CI; registered with the normal build only.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

VERSION=${PRISM_VERSION:?the project version, set by CTest}
ZIP=$WINDOWS_DIR/prismhollow-$VERSION-windows-x64.zip
[ -f "$ZIP" ] || fail "$ZIP is missing: 'make windows' writes it beside the program"

python3 - "$ZIP" "$WINDOWS_DIR" "$VERSION" "$SOURCE_DIR" <<'EOF_ZIP' || fail "the zip is wrong"
import os
import sys
import zipfile

zip_path, windows_dir, version, source_dir = sys.argv[1:]
with zipfile.ZipFile(zip_path) as archive:
    assert archive.testzip() is None, "a member is damaged"
    names = sorted(archive.namelist())
    assert names == ["INSTALL.txt", "LICENSE.txt", "README.txt", "prismhollow.exe", "prismhollow.scr"], names
    for name in ("prismhollow.exe", "prismhollow.scr"):
        with open(os.path.join(windows_dir, name), "rb") as built:
            assert archive.read(name) == built.read(), name + " is not the built one"
    # The licence and the README are the source's, word for word, with Windows line ends.
    for name, source in (("LICENSE.txt", "LICENSE"), ("README.txt", "README.md")):
        with open(os.path.join(source_dir, source), "rb") as original:
            assert archive.read(name) == original.read().replace(b"\n", b"\r\n"), name + " is not " + source
    text = archive.read("INSTALL.txt").decode("ascii")
assert "\r\n" in text and "\n" not in text.replace("\r\n", ""), "INSTALL.txt lacks Windows line ends"
for part in (version, "prismhollow-" + version + "-x64.msi", "prismhollow.scr", "Install", "System32", "Screen saver",
             "Settings...", "SHA256SUMS", "README.txt", "LICENSE.txt", "Glow", "Mirrors", "Wedges", "Monitors",
             "Fps"):
    assert part in text, "INSTALL.txt does not mention " + part

# The version resource's strings: UTF-16 text after each key's name.
with open(os.path.join(windows_dir, "prismhollow.exe"), "rb") as program:
    image = program.read()
for key in ("FileVersion", "ProductVersion"):
    wanted = (key + "\0").encode("utf-16-le")
    at = image.find(wanted)
    assert at >= 0, key + " is not in the version resource"
    value = image[at + len(wanted):at + len(wanted) + 64]
    # The value follows the name after zeros that pad it to 32 bits.
    text_value = value.decode("utf-16-le", "ignore").lstrip("\0").split("\0")[0]
    assert text_value == version, key + " is " + repr(text_value)
EOF_ZIP

# Both programs keep Windows' exploit protections: ASLR, high-entropy ASLR and DEP.
for name in prismhollow.exe prismhollow.scr; do
    flags=$(x86_64-w64-mingw32-objdump -p "$WINDOWS_DIR/$name" | sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p')
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$flags" || fail "$name lacks $flag: $flags"
    done
done

start_wine 640x480
# Every window made on the display while the program answers: xev reports each one as it is made,
# however soon it goes again.
xev -root -event substructure >"$WORK_DIR/xev.log" 2>&1 &
XEV_PID=$!
sleep 1
# answer ARGUMENT: what the Windows program prints for it, with status 0.
answer() {
    local status=0
    (cd "$WORK_DIR" && timeout -k 10 120 wine "$WINDOWS_PROGRAM" "$1" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") || status=$?
    [ "$status" -eq 0 ] || fail "$1 ended with status $status: $(cat "$WORK_DIR/stderr")"
    tr -d '\r' <"$WORK_DIR/stdout"
}
[ "$(answer --version)" = "prismhollow $VERSION" ] || fail "--version printed '$(cat "$WORK_DIR/stdout")'"
help=$(answer --help)
[[ "$help" == "usage: prismhollow "* && "$help" == *$'\n  -h, --help  '* ]] || fail "--help printed '$help'"
sleep 1
kill "$XEV_PID"
wait "$XEV_PID" 2>/dev/null || true
! grep -E '^(Create|Map)Notify' "$WORK_DIR/xev.log" || fail "a window opened"
echo "windows download: ok"
