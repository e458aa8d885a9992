// libFuzzer target for reading the settings file's text: whatever the bytes, every setting taken
// is one the settings have, every line said is printable, and only a few lines left out are said.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings_file.h"

namespace {

bool printable(const std::string& text) {
    for (const char character : text) {
        const unsigned char byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<SettingsLine> lines;
    const SettingChoices choices =
        readSettingsText(std::string(reinterpret_cast<const char*>(data), size), "prismhollow.conf", lines);
    if (choices.wedges.has_value() && *choices.wedges != kChangingWedges && !isWedgeCount(*choices.wedges)) {
        __builtin_trap();
    }
    std::size_t ignored = 0;
    for (const SettingsLine& line : lines) {
        ignored += line.ignored ? 1 : 0;
        if (!printable(line.said) || line.said.rfind("prismhollow.conf:", 0) != 0) {
            __builtin_trap();  // a message that would garble the terminal, or names no place
        }
    }
    // Ten lines, one for the rest, one for the file's length.
    if (ignored > 12) {
        __builtin_trap();
    }
    return 0;
}
