// Laying one place's settings over another's, and reading the words for them.
#include "app/run_settings.h"

#include <cctype>
#include <cstddef>

// An empty choice keeps the base value, while a choice of false or 0 still replaces it. Laying
// several places over each other works by calling this again with the result, the last call
// winning.
RunSettings withChoices(RunSettings base, const SettingChoices& choices) {
    base.scene.glow = choices.glow.value_or(base.scene.glow);
    base.scene.mirrors = choices.mirrors.value_or(base.scene.mirrors);
    base.scene.wedges = choices.wedges.value_or(base.scene.wedges);
    base.monitors = choices.monitors.value_or(base.monitors);
    base.framesPerSecond = choices.framesPerSecond.value_or(base.framesPerSecond);
    return base;
}

// The wide parameter lets an unsigned 32-bit value arrive whole: a stored 4294967295 is refused as
// too large instead of wrapping to -1.
bool isFramesPerSecond(std::int64_t value) {
    return value >= kFewestFramesPerSecond && value <= kMostFramesPerSecond;
}

namespace {

// Plain decimal digits only, no sign or blanks, at most `digits` of them.
bool readDigits(const std::string& text, std::size_t digits, std::int32_t& value) {
    // The length limit also keeps the sum below from overflowing, as three digits reach 999 at
    // most. Leading zeros count towards it.
    if (text.empty() || text.size() > digits) {
        return false;
    }
    std::int32_t read = 0;
    for (const char character : text) {
        if (std::isdigit(static_cast<unsigned char>(character)) == 0) {
            return false;
        }
        read = read * 10 + (character - '0');
    }
    // Written only once the whole text has passed, so a failed read leaves the caller's value
    // alone.
    value = read;
    return true;
}

}  // namespace

bool readFramesPerSecond(const std::string& text, std::int32_t& framesPerSecond) {
    std::int32_t value = 0;
    // "030" reads as 30 and passes; "145" fails the range and "1000" the length.
    if (!readDigits(text, 3, value) || !isFramesPerSecond(value)) {
        return false;
    }
    framesPerSecond = value;
    return true;
}

bool readWedgeCount(const std::string& text, std::int32_t& count) {
    std::int32_t value = 0;
    if (!readDigits(text, 2, value) || !isWedgeCount(value)) {
        return false;
    }
    count = value;
    return true;
}

bool readWedgesValue(const std::string& text, std::int32_t& wedges) {
    // The comparison is exact, so "Changing" falls through to the digits and fails.
    if (text == "changing") {
        wedges = kChangingWedges;
        return true;
    }
    return readWedgeCount(text, wedges);
}

bool readMonitorChoice(const std::string& text, MonitorChoice& choice) {
    if (text == "each") {
        choice = MonitorChoice::Each;
    } else if (text == "span") {
        choice = MonitorChoice::Span;
    } else if (text == "main") {
        choice = MonitorChoice::Main;
    } else {
        return false;
    }
    return true;
}

std::string wedgesWord(std::int32_t wedges) {
    return wedges == kChangingWedges ? "changing" : std::to_string(wedges);
}

const char* monitorChoiceWord(MonitorChoice choice) {
    switch (choice) {
    case MonitorChoice::Span:
        return "span";
    case MonitorChoice::Main:
        return "main";
    // Each shares this branch with any value outside the enumeration.
    default:
        return "each";
    }
}
