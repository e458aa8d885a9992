// Reading the stored settings back, each value on its own: one that cannot be read, or says
// something the settings do not have, leaves its setting at the default.
#include "app/saved_settings.h"

#include <iterator>

namespace {

// All three tests are needed: a failed query leaves no usable number, a four-byte value may be of
// another type, and a value marked REG_DWORD may hold fewer than four bytes.
bool readDword(const SavedValue& value, DWORD& number) {
    if (value.status != ERROR_SUCCESS || value.type != REG_DWORD || value.size != sizeof(DWORD)) {
        return false;
    }
    number = value.number;
    return true;
}

void readSwitch(const SavedValue& value, bool& setting) {
    DWORD number = 0;
    // Anything above 1 is ignored rather than taken as on, so the setting keeps its default.
    if (readDword(value, number) && number <= 1) {
        setting = number == 1;
    }
}

SavedValue query(HKEY key, const char* name) {
    SavedValue value;
    DWORD size = sizeof(value.number);
    value.status =
        RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<LPBYTE>(&value.number), &size);
    // The call has replaced the 4 passed in with the stored value's own size, which readDword
    // checks.
    value.size = size;
    return value;
}

// In the order of their numbers.
constexpr MonitorChoice kMonitorChoices[] = {MonitorChoice::Each, MonitorChoice::Span, MonitorChoice::Main};

}  // namespace

DWORD monitorsNumber(MonitorChoice choice) {
    DWORD number = 0;
    // The match is what ends the search, so every MonitorChoice needs an entry in the table. Main
    // is found at 2.
    while (kMonitorChoices[number] != choice) {
        ++number;
    }
    return number;
}

bool monitorChoiceFor(DWORD number, MonitorChoice& choice) {
    if (number >= std::size(kMonitorChoices)) {
        return false;
    }
    choice = kMonitorChoices[number];
    return true;
}

RunSettings settingsFromSaved(const SavedValues& values) {
    RunSettings settings;
    readSwitch(values.glow, settings.scene.glow);
    readSwitch(values.mirrors, settings.scene.mirrors);
    DWORD number = 0;
    // number is shared by the three reads below; each condition tests readDword first, so a value
    // left from an earlier read is not used.
    if (readDword(values.wedges, number) &&
        (number == static_cast<DWORD>(kChangingWedges) || isWedgeCount(number))) {
        settings.scene.wedges = static_cast<std::int32_t>(number);
    }
    if (readDword(values.monitors, number)) {
        // The result can be dropped because an unknown number, such as 3, leaves the default in
        // place.
        monitorChoiceFor(number, settings.monitors);
    }
    if (readDword(values.framesPerSecond, number) && isFramesPerSecond(number)) {
        settings.framesPerSecond = static_cast<std::int32_t>(number);
    }
    return settings;
}

RunSettings readSavedSettings() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        // The key is missing until something has been stored, so this is an ordinary case.
        return RunSettings{};
    }
    SavedValues values;
    values.glow = query(key, kGlowValue);
    values.mirrors = query(key, kMirrorsValue);
    values.wedges = query(key, kWedgesValue);
    values.monitors = query(key, kMonitorsValue);
    values.framesPerSecond = query(key, kFpsValue);
    // The values are copies by now, so the key can be closed before they are judged.
    RegCloseKey(key);
    return settingsFromSaved(values);
}
