// The screen saver's settings as the Windows settings dialog stores them: DWORD values under
// HKEY_CURRENT_USER\Software\Prismhollow. A value that is missing, of another type or out of
// range reads as its default, never as an error.
#pragma once

#include "app/platform/win32_api.h"
#include "app/run_settings.h"

constexpr const char* kSettingsKey = "Software\\Prismhollow";
constexpr const char* kGlowValue = "Glow";          // 0 or 1
constexpr const char* kMirrorsValue = "Mirrors";    // 0 or 1
constexpr const char* kWedgesValue = "Wedges";      // 0 for changing, else 10, 12, ..., 24
constexpr const char* kMonitorsValue = "Monitors";  // 0 each, 1 span, 2 main
constexpr const char* kFpsValue = "Fps";            // frames a second, 5 to 144

// One value as the registry handed it over: the status of the query, the value's type and size,
// and the first four bytes of its data read as a DWORD.
struct SavedValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = 0;
    DWORD size = 0;
    DWORD number = 0;
};

// A value left out where these are listed reads as not stored.
struct SavedValues {
    SavedValue glow{};
    SavedValue mirrors{};
    SavedValue wedges{};
    SavedValue monitors{};
    SavedValue framesPerSecond{};
};

RunSettings settingsFromSaved(const SavedValues& values);

// The stored settings of the user, or the defaults where there are none.
RunSettings readSavedSettings();

// The Monitors value that stores `choice`, and the choice a value stores (false for none).
DWORD monitorsNumber(MonitorChoice choice);
bool monitorChoiceFor(DWORD number, MonitorChoice& choice);
