// Reading the stored settings back, each value on its own: one that cannot be read, or says
// something the settings do not have, leaves its setting at the default.
#include "app/saved_settings.h"

namespace {

bool readDword(const SavedValue& value, DWORD& number) {
    if (value.status != ERROR_SUCCESS || value.type != REG_DWORD || value.size != sizeof(DWORD)) {
        return false;
    }
    number = value.number;
    return true;
}

void readSwitch(const SavedValue& value, bool& setting) {
    DWORD number = 0;
    if (readDword(value, number) && number <= 1) {
        setting = number == 1;
    }
}

SavedValue query(HKEY key, const char* name) {
    SavedValue value;
    DWORD size = sizeof(value.number);
    value.status =
        RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<LPBYTE>(&value.number), &size);
    value.size = size;
    return value;
}

}  // namespace

SceneSettings settingsFromSaved(const SavedValues& values) {
    SceneSettings settings;
    readSwitch(values.glow, settings.glow);
    readSwitch(values.mirrors, settings.mirrors);
    DWORD wedges = 0;
    if (readDword(values.wedges, wedges) &&
        (wedges == static_cast<DWORD>(kChangingWedges) || isWedgeCount(wedges))) {
        settings.wedges = static_cast<std::int32_t>(wedges);
    }
    return settings;
}

SceneSettings readSavedSettings() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return SceneSettings{};
    }
    SavedValues values;
    values.glow = query(key, kGlowValue);
    values.mirrors = query(key, kMirrorsValue);
    values.wedges = query(key, kWedgesValue);
    RegCloseKey(key);
    return settingsFromSaved(values);
}
