// The display's state, the views that can be seen and the wait while none can.
#include "app/display_rest.h"

#include <cstring>

#include "app/platform/platform.h"
#include "scene/kaleidoscope.h"

namespace {

// What nobody sees is asked again this often, whether or not a message says it may be seen.
constexpr DWORD kLongestRestMs = 1000;

bool sameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

GlArea areaOf(const SceneViewport& view) {
    return GlArea{view.x, view.y, view.width, view.height};
}

}  // namespace

void watchDisplayState(GlWindow& glWindow) {
    glWindow.run.displayStateNotification =
        RegisterPowerSettingNotification(glWindow.window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
}

// GlWindow::destroy() also calls this after a creation that failed before the watch began, when
// the handle is still null; nulling it after release makes a second call do nothing.
void stopWatchingDisplayState(GlWindow& glWindow) {
    if (glWindow.run.displayStateNotification != nullptr) {
        UnregisterPowerSettingNotification(glWindow.run.displayStateNotification);
        glWindow.run.displayStateNotification = nullptr;
    }
}

bool followDisplayState(GlWindow& glWindow, WPARAM event, LPARAM setting) {
    const auto* power = reinterpret_cast<const POWERBROADCAST_SETTING*>(setting);
    // Another power event, a null setting, another setting's GUID or data shorter than a DWORD
    // leaves displayOff as it was.
    if (event != PBT_POWERSETTINGCHANGE || power == nullptr ||
        !sameGuid(power->PowerSetting, kConsoleDisplayState) || power->DataLength < sizeof(DWORD)) {
        return false;
    }
    DWORD state = 0;
    std::memcpy(&state, power->Data, sizeof state);
    // On (1) and dimmed (2) both give false, so drawing goes on in either state.
    glWindow.run.displayOff = state == kDisplayOff;
    return true;
}

bool chooseSeenViews(GlWindow& glWindow) {
    if (glWindow.run.displayOff) {
        return false;
    }
    const ClientSize client = clientSize(glWindow);
    const std::vector<SceneViewport>& views = glWindow.run.monitorViewports;
    if (views.empty()) {
        // With no monitor views the client area is asked about as a whole, and the scene's
        // viewports stay untouched.
        return windowAreaSeen(glWindow.deviceContext, GlArea{0, 0, client.width, client.height}) != FALSE;
    }
    // Rebuilt from the full list in run.monitorViewports, which is never trimmed, so a view left
    // out now can return at a later call. The scene must exist here.
    std::vector<SceneViewport>& drawn = glWindow.scene->viewports;
    drawn.clear();
    for (const SceneViewport& view : views) {
        if (windowAreaSeen(glWindow.deviceContext, areaOf(view)) != FALSE) {
            drawn.push_back(view);
        }
    }
    return !drawn.empty();
}

void restUnseen(GlWindow& glWindow) {
    // This takes no message off the queue; the caller still has to fetch whatever ended the wait.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kLongestRestMs, QS_ALLINPUT);
    glWindow.run.rested = true;
}

void resumeAfterRest(GlWindow& glWindow) {
    if (glWindow.run.rested && glWindow.scene != nullptr) {
        glWindow.scene->startSceneClock();
    }
    // Cleared so that the clock restarts once per rest, not before every frame.
    glWindow.run.rested = false;
}
