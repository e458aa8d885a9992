#!/usr/bin/env bash
# The Windows Installer package under Wine's msiexec, silent throughout (/qn): msiinfo reads it
# back as Prismhollow's per-machine 64-bit package of the project's version, its Installed apps
# entry linking to the project's address; SHA256SUMS checks the downloads. Installed, it puts the
# .scr in the 64-bit system folder, the program with the licence and the README in Program Files,
# a Start-menu shortcut and one list entry, and leaves the chosen screen saver alone; the
# installed .scr shows the kaleidoscope with /s and the settings with /c. A lower version (built
# here) is refused over it; the same package again repairs a deleted file, and a rebuild of the
# same version replaces it; the entry's Uninstall removes everything installed and keeps the
# user's settings. From the lower version it upgrades in place, and with SETASSAVER=1 becomes the
# screen saver, a choice its removal leaves. Skipped where the Windows cross toolchain or program
# is missing, never in CI; registered with the normal build only.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

for tool in msiinfo:msitools msibuild:msitools wixl:wixl sha256sum:coreutils; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        fail "${tool%%:*} is missing (Debian package ${tool#*:}; tools/install-deps.sh windows installs it)"
done
VERSION=${PRISM_VERSION:?the project version, set by CTest}
HOMEPAGE=${PRISM_HOMEPAGE_URL:?the project address, set by CTest}
MSI=$WINDOWS_DIR/prismhollow-$VERSION-x64.msi
ZIP=$WINDOWS_DIR/prismhollow-$VERSION-windows-x64.zip
[ -f "$MSI" ] || fail "$MSI is missing: 'make windows' writes it beside the program"

# The package read back: what it is, for every user, for 64-bit Windows.
property() { msiinfo export "$MSI" Property | tr -d '\r' | awk -F '\t' -v name="$1" '$1 == name {print $2}'; }
for expected in "ProductName Prismhollow" "ProductVersion $VERSION" "Manufacturer Prismhollow" "ALLUSERS 1" \
    "ARPPRODUCTICON prismhollow.ico" "ARPURLINFOABOUT $HOMEPAGE" "ARPHELPLINK $HOMEPAGE"; do
    [ "$(property "${expected%% *}")" = "${expected#* }" ] ||
        fail "the package's ${expected%% *} is '$(property "${expected%% *}")', not '${expected#* }'"
done
[[ ";$(property SecureCustomProperties);" == *";SETASSAVER;"* ]] ||
    fail "SETASSAVER is not a secure property: $(property SecureCustomProperties)"
msiinfo suminfo "$MSI" | tr -d '\r' >"$WORK_DIR/suminfo"
grep -qx 'Template: x64;1033' "$WORK_DIR/suminfo" || fail "the package is not for x64: $(cat "$WORK_DIR/suminfo")"
echo "package: $(stat -c %s "$MSI") bytes; tables: $(msiinfo tables "$MSI" | tr -d '\r' | sort | tr '\n' ' ')"

# The checksums name both downloads and match them.
[ "$(awk '{print $2}' "$WINDOWS_DIR/SHA256SUMS" | sort | tr '\n' ' ')" = "$(basename "$ZIP") $(basename "$MSI") " ] ||
    fail "SHA256SUMS names other files: $(cat "$WINDOWS_DIR/SHA256SUMS")"
(cd "$WINDOWS_DIR" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the downloads"

# A lower version to upgrade from, its files told apart from the real ones by a trailing mark.
OLD_VERSION=0.0.1
mkdir "$WORK_DIR/old"
for name in prismhollow.exe prismhollow.scr LICENSE.txt README.txt; do
    { cat "$WINDOWS_DIR/$name"; printf 'an older build'; } >"$WORK_DIR/old/$name"
done
"$SOURCE_DIR/tools/build-msi.sh" "$OLD_VERSION" "$HOMEPAGE" "$WORK_DIR/old" "$WORK_DIR/old.msi" >"$WORK_DIR/old-build.log" 2>&1 ||
    fail "the lower version's package could not be built: $(cat "$WORK_DIR/old-build.log")"

start_wine 1280x720
DRIVE_C=$WINEPREFIX/drive_c
SCR=$DRIVE_C/windows/system32/prismhollow.scr
PROGRAM_DIR="$DRIVE_C/Program Files/Prismhollow"
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec ARGUMENT...: Wine's msiexec, its status in MSI_STATUS once every process it started has
# ended. (Windows Installer's statuses above 255, such as 1603 for a failed install, reach the
# shell modulo 256.)
msiexec() {
    MSI_STATUS=0
    (cd "$WORK_DIR" && timeout -k 10 300 wine msiexec "$@" >"$WORK_DIR/msiexec.log" 2>&1) || MSI_STATUS=$?
    timeout -k 10 120 wineserver -w || true
}

# reg_value KEY NAME: the value's data as `wine reg query` shows it, spaces and all.
reg_value() {
    timeout -k 10 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'
}

# entries: the keys of the list entries named Prismhollow, one a line.
entries() {
    timeout -k 10 60 wine reg query "$UNINSTALL_KEY" /s 2>/dev/null | tr -d '\r' |
        awk '/^HKEY_/ {key = $0} $1 == "DisplayName" && $3 == "Prismhollow" {print key}'
}

# one_entry VERSION: exactly one list entry, of that version, with publisher, links to the
# project's address and Uninstall.
one_entry() {
    local keys
    keys=$(entries)
    [ -n "$keys" ] && [ "$(echo "$keys" | wc -l)" -eq 1 ] || fail "the list has $(echo -n "$keys" | grep -c .) entries: $keys"
    ENTRY=$keys
    [ "$(reg_value "$ENTRY" DisplayVersion)" = "$1" ] || fail "the entry's version is '$(reg_value "$ENTRY" DisplayVersion)'"
    [ "$(reg_value "$ENTRY" Publisher)" = Prismhollow ] || fail "the entry's publisher is '$(reg_value "$ENTRY" Publisher)'"
    for link in URLInfoAbout HelpLink; do
        [ "$(reg_value "$ENTRY" "$link")" = "$HOMEPAGE" ] || fail "the entry's $link is '$(reg_value "$ENTRY" "$link")'"
    done
    [[ "$(reg_value "$ENTRY" UninstallString)" == MsiExec.exe\ /X\{* ]] ||
        fail "the entry's Uninstall is '$(reg_value "$ENTRY" UninstallString)'"
}

# installed_from DIR: the installed program, screen saver, licence and README are DIR's files.
installed_from() {
    cmp -s "$1/prismhollow.scr" "$SCR" || fail "the 64-bit system folder lacks $1/prismhollow.scr"
    for name in prismhollow.exe LICENSE.txt README.txt; do
        cmp -s "$1/$name" "$PROGRAM_DIR/$name" || fail "Program Files lacks $1/$name"
    done
}

# The Start-menu shortcut: the machine's menu; Wine files it in the installing user's.
shortcuts() { find "$DRIVE_C/ProgramData" "$DRIVE_C/users" -path '*/Start Menu/Programs/Prismhollow.lnk' 2>/dev/null; }

chosen_saver() { reg_value 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE; }

# install PACKAGE [PROPERTY=VALUE...]: msiexec /i, silent, which must succeed.
install() {
    msiexec /i "$(winepath -w "$1")" /qn "${@:2}"
    [ "$MSI_STATUS" -eq 0 ] || fail "installing $(basename "$1") $* failed ($MSI_STATUS): $(cat "$WORK_DIR/msiexec.log")"
}

# uninstall: the list entry's Uninstall, silent; nothing installed is left.
uninstall() {
    local command left
    read -r -a command <<<"$(reg_value "$ENTRY" UninstallString)"
    msiexec "${command[@]:1}" /qn
    [ "$MSI_STATUS" -eq 0 ] || fail "the Uninstall failed ($MSI_STATUS): $(cat "$WORK_DIR/msiexec.log")"
    [ ! -e "$SCR" ] || fail "the screen saver is left"
    [ ! -e "$PROGRAM_DIR" ] || fail "the program's folder is left: $(ls -A "$PROGRAM_DIR")"
    [ -z "$(shortcuts)" ] || fail "the shortcut is left: $(shortcuts)"
    [ -z "$(entries)" ] || fail "the list entry is left: $(entries)"
    left=$(find "$DRIVE_C" -iname '*prismhollow*' 2>/dev/null)
    [ -z "$left" ] || fail "left after the Uninstall: $left"
    ! timeout -k 10 60 wine reg query 'HKLM\Software\Prismhollow' >/dev/null 2>&1 || fail "HKLM\\Software\\Prismhollow is left"
}

# A screen saver chosen before, which only SETASSAVER=1 may change.
timeout -k 10 60 wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f \
    >/dev/null 2>&1 || fail "could not choose a screen saver"

# The package on its own: the files, one entry, one shortcut to the program, the saver unchanged.
install "$MSI"
installed_from "$WINDOWS_DIR"
one_entry "$VERSION"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "not one Start-menu shortcut: $(shortcuts)"
grep -qaF 'C:\Program Files\Prismhollow\prismhollow.exe' "$(shortcuts)" || fail "the shortcut does not lead to the program"
[ "$(chosen_saver)" = 'C:\windows\system32\other.scr' ] || fail "without SETASSAVER the screen saver became '$(chosen_saver)'"

# The installed screen saver: /s shows the kaleidoscope over the screen until the pointer moves.
run_installed() {
    (cd "$WORK_DIR" && exec timeout -k 10 300 wine 'C:\windows\system32\prismhollow.scr' "$@" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr") &
    PROGRAM_PID=$!
}
xdotool mousemove 640 360
run_installed /s
window_shows "the installed /s"
[ "$(geometry "$(cat "$WORK_DIR/window")")" = "0 0 1280 720" ] || fail "the installed /s is not full screen"
figure_repeats many "the installed /s" 720x720+280+0
xdotool mousemove 700 400
wine_exit_status "the pointer"
[ "$EXIT_STATUS" -eq 0 ] || fail "the installed /s ended with $EXIT_STATUS"
# /c: the settings dialog, small; Escape cancels it.
run_installed /c
window_shows "the installed /c"
read -r _ _ width height < <(geometry "$(cat "$WORK_DIR/window")")
[ "$width" -lt 640 ] && [ "$height" -lt 360 ] || fail "the installed /c covered the screen (${width}x${height})"
press_key "$(cat "$WORK_DIR/window")" Escape
wine_exit_status "Escape on the dialog"
[ "$EXIT_STATUS" -eq 0 ] || fail "the installed /c ended with $EXIT_STATUS"

# The lower version over it: refused, the newer one kept.
msiexec /i "$(winepath -w "$WORK_DIR/old.msi")" /qn
[ "$MSI_STATUS" -ne 0 ] || fail "the lower version installed over the newer one"
installed_from "$WINDOWS_DIR"
one_entry "$VERSION"

# The same package again repairs: a deleted program comes back.
rm "$PROGRAM_DIR/prismhollow.exe"
install "$MSI"
installed_from "$WINDOWS_DIR"
one_entry "$VERSION"
# So does a rebuild of the same version, a package of its own: it replaces the installed one.
"$SOURCE_DIR/tools/build-msi.sh" "$VERSION" "$HOMEPAGE" "$WINDOWS_DIR" "$WORK_DIR/rebuilt.msi" >"$WORK_DIR/rebuild.log" 2>&1 ||
    fail "the package could not be rebuilt: $(cat "$WORK_DIR/rebuild.log")"
[ "$(msiinfo export "$WORK_DIR/rebuilt.msi" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" {print $2}')" != \
    "$(property ProductCode)" ] || fail "the rebuilt package has the same product code"
install "$WORK_DIR/rebuilt.msi"
installed_from "$WINDOWS_DIR"
one_entry "$VERSION"

# Removed, the user's settings stay.
timeout -k 10 60 wine reg add 'HKCU\Software\Prismhollow' /v Glow /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
    fail "could not store a setting"
uninstall
[ "$(reg_value 'HKCU\Software\Prismhollow' Glow)" = 0x0 ] || fail "the Uninstall took the user's settings"

# An upgrade from the lower version, choosing the screen saver: one entry, the new files.
install "$WORK_DIR/old.msi"
installed_from "$WORK_DIR/old"
one_entry "$OLD_VERSION"
install "$MSI" SETASSAVER=1
installed_from "$WINDOWS_DIR"
one_entry "$VERSION"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "not one Start-menu shortcut after the upgrade: $(shortcuts)"
[ "$(chosen_saver)" = 'C:\windows\system32\prismhollow.scr' ] || fail "SETASSAVER=1 chose '$(chosen_saver)'"
# The choice outlives the removal (Windows runs no screen saver while it names a missing file).
uninstall
[ "$(chosen_saver)" = 'C:\windows\system32\prismhollow.scr' ] || fail "the Uninstall changed the chosen screen saver to '$(chosen_saver)'"
echo "windows installer: ok"
