// The display's power state, told as Windows tells it: a WM_POWERBROADCAST to each window that
// asked with RegisterPowerSettingNotification. Linux has no one state for every display; the tests
// hand the program one through their input.
#include <algorithm>
#include <cstring>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::state;

// The console display's state (GUID_CONSOLE_DISPLAY_STATE), the only setting told here.
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// The setting with its four bytes of value, laid out as Windows hands it over; one lasting record
// per value, so that a posted message points at something that stays.
struct DisplayStateSetting {
    GUID setting;
    DWORD length;
    DWORD value;
};
constexpr DisplayStateSetting kStates[] = {
    {kConsoleDisplayState, sizeof(DWORD), 0},
    {kConsoleDisplayState, sizeof(DWORD), 1},
    {kConsoleDisplayState, sizeof(DWORD), 2},
};
static_assert(offsetof(DisplayStateSetting, value) == offsetof(POWERBROADCAST_SETTING, Data),
              "the value lies where the setting's data does");

}  // namespace

namespace sdlplatform {

void tellDisplayState(DWORD value) {
    if (value >= std::size(kStates)) {
        return;
    }
    const LPARAM setting = reinterpret_cast<LPARAM>(&kStates[value]);
    for (HWND window : state.displayStateWatchers) {
        PostMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, setting);
    }
}

}  // namespace sdlplatform

HPOWERNOTIFY RegisterPowerSettingNotification(HANDLE recipient, const GUID* setting, DWORD flags) {
    HWND window = static_cast<HWND>(recipient);
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || setting == nullptr ||
        std::memcmp(setting, &kConsoleDisplayState, sizeof(GUID)) != 0 ||
        sdlplatform::findWindow(window) == nullptr) {
        return nullptr;
    }
    state.displayStateWatchers.push_back(window);
    return window;
}

BOOL UnregisterPowerSettingNotification(HPOWERNOTIFY notification) {
    auto& watchers = state.displayStateWatchers;
    const auto found = std::find(watchers.begin(), watchers.end(), static_cast<HWND>(notification));
    if (found == watchers.end()) {
        return FALSE;
    }
    watchers.erase(found);
    return TRUE;
}
