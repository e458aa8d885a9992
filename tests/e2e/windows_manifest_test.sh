#!/usr/bin/env bash
# The application manifest compiled into prismhollow.exe and prismhollow.scr, read back from the
# built files: per-monitor DPI awareness v2, with per-monitor and system-aware as the fallbacks
# older Windows versions read. Skipped where the Windows cross toolchain or program is missing,
# never in CI.
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$SOURCE_DIR/tests/e2e/wine_lib.sh"

SAVER=$WINDOWS_DIR/prismhollow.scr
[ -f "$SAVER" ] || skip "$SAVER is not built ('make windows' builds it)"

for file in "$WINDOWS_PROGRAM" "$SAVER"; do
    python3 - "$file" <<'PY' || fail "$file: the manifest is missing or wrong"
import struct, sys
import xml.etree.ElementTree as ET

data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
optional = pe + 24
assert struct.unpack_from("<H", data, optional)[0] == 0x20B, "not a 64-bit program"
resource_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
table = optional + optional_size


def offset(rva):
    for i in range(sections):
        size, address, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
        if address <= rva < address + max(size, raw_size):
            return raw + rva - address
    raise AssertionError(f"RVA {rva:#x} is in no section")


base = offset(resource_rva)


def entry(directory, wanted):
    named, ids = struct.unpack_from("<HH", data, base + directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        if wanted is None or name == wanted:
            return target & 0x7FFFFFFF
    raise AssertionError(f"no resource entry {wanted}")


RT_MANIFEST, PROCESS_MANIFEST = 24, 1
language = entry(entry(entry(0, RT_MANIFEST), PROCESS_MANIFEST), None)
rva, size = struct.unpack_from("<II", data, base + language)
manifest = ET.fromstring(data[offset(rva):offset(rva) + size])
settings = {element.tag.split("}")[1]: (element.tag.split("}")[0][1:], element.text.strip())
            for element in manifest.iter() if element.tag.endswith(("}dpiAware", "}dpiAwareness"))}
assert settings == {
    "dpiAware": ("http://schemas.microsoft.com/SMI/2005/WindowsSettings", "true/pm"),
    "dpiAwareness": ("http://schemas.microsoft.com/SMI/2016/WindowsSettings", "PerMonitorV2, PerMonitor"),
}, settings
PY
done
echo "Windows manifest: ok"
