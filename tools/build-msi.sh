#!/usr/bin/env bash
# Builds the Windows Installer package from resources/prismhollow.wxs with wixl (msitools):
#   tools/build-msi.sh VERSION HOMEPAGE BINARY_DIR OUTPUT.msi
# HOMEPAGE is the project's address (PRISM_HOMEPAGE_URL), which the Installed apps entry links to.
# BINARY_DIR holds prismhollow.exe, prismhollow.scr, LICENSE.txt and README.txt. `make windows`
# runs it for the project's version; the installer's test runs it for a lower one, to upgrade from.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 VERSION HOMEPAGE BINARY_DIR OUTPUT.msi" >&2; exit 2; }
version=$1
homepage=$2
binary_dir=$(realpath "$3")
output=$(realpath -m "$4")
source_dir=$(realpath "$(dirname "$0")/..")
for tool in wixl msibuild; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is missing (Debian packages wixl and msitools)" >&2; exit 1; }
done

# wixl finds files only by relative paths, so it runs in the binary folder; it writes a new
# package beside the old one, which replaces it only once complete.
icon=$(realpath --relative-to="$binary_dir" "$source_dir/resources/prismhollow.ico")
size_bytes=0
for name in prismhollow.exe prismhollow.scr LICENSE.txt README.txt; do
    size_bytes=$((size_bytes + $(stat -c %s "$binary_dir/$name")))
done
size_kib=$(( (size_bytes + 1023) / 1024 ))
partial=$output.partial
rm -f "$partial"
(cd "$binary_dir" && wixl --arch x64 -D Version="$version" -D Homepage="$homepage" -D BinaryDir=. -D IconFile="$icon" -D SizeKiB="$size_kib" \
    -o "$partial" "$source_dir/resources/prismhollow.wxs")

# What WiX says in attributes that wixl ignores, written into the tables directly (libmsi's UPDATE
# sets one column at a time, and none of a primary key):
# - the chosen-screen-saver component is installed only with SETASSAVER=1, and is permanent
#   (attribute 16 beside 64-bit's 256), so that upgrades and the removal leave the user's choice;
# - the upgrade finds every version from 0.0.0 (attribute 256) up to and including the package's
#   own (512; 1 migrates the features), so that a rebuild of the same version replaces the
#   installed one instead of installing beside it.
msibuild "$partial" -q "UPDATE Component SET Condition = 'SETASSAVER = 1' WHERE Component = 'ChosenScreenSaver'"
msibuild "$partial" -q "UPDATE Component SET Attributes = 272 WHERE Component = 'ChosenScreenSaver'"
# SETASSAVER passes from the msiexec command line to the elevated part of the install, where the
# component is chosen, only as a secure property.
secure=$(msiinfo export "$partial" Property | tr -d '\r' | awk -F '\t' '$1 == "SecureCustomProperties" {print $2}')
msibuild "$partial" -q "UPDATE Property SET Value = '${secure:+$secure;}SETASSAVER' WHERE Property = 'SecureCustomProperties'"
upgrade_code=$(msiinfo export "$partial" Property | tr -d '\r' | awk -F '\t' '$1 == "UpgradeCode" {print $2}')
msibuild "$partial" -q "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'"
msibuild "$partial" -q "INSERT INTO Upgrade (UpgradeCode, VersionMin, VersionMax, Attributes, ActionProperty) \
    VALUES ('$upgrade_code', '0.0.0', '$version', 769, 'WIX_UPGRADE_DETECTED')"
mv -f "$partial" "$output"
