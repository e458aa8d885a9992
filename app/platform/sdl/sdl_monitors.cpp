// The monitors as the display system reports them now, the first one the primary, and the virtual
// screen the smallest rectangle that holds them all.
#include <algorithm>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace sdlplatform {

// Both the Windows calls below and the display-change message take their monitors from here, so
// they follow the same rules: no monitors when video cannot start, and a test's list in place of
// the display's while it has entries. The list is built anew on each call, so an index is checked
// against the list in hand.
std::vector<Monitor> currentMonitors() {
    if (!ensureVideo()) {
        return {};
    }
    std::vector<Monitor> monitors =
        state.testMonitors.empty() ? displaySystem().monitors() : state.testMonitors;
    // A monitor's handle is the element of monitorHandles at the same index, so the list may not
    // outgrow that array: with 16 handles, a 17th monitor is dropped here, before
    // EnumDisplayMonitors could index past the end.
    if (monitors.size() > monitorHandles.size()) {
        monitors.resize(monitorHandles.size());
    }
    return monitors;
}

}  // namespace sdlplatform

namespace {

using sdlplatform::currentMonitors;
using sdlplatform::Monitor;
using sdlplatform::monitorHandles;
using sdlplatform::state;

RECT virtualScreen() {
    const std::vector<Monitor> monitors = currentMonitors();
    if (monitors.empty()) {
        return RECT{0, 0, 0, 0};
    }
    // Starting from a real monitor and not from zeros matters when none touches 0: a single one
    // from 1920 to 3840 must give left 1920.
    RECT all = monitors.front().bounds;
    for (const Monitor& monitor : monitors) {
        all.left = std::min(all.left, monitor.bounds.left);
        all.top = std::min(all.top, monitor.bounds.top);
        all.right = std::max(all.right, monitor.bounds.right);
        all.bottom = std::max(all.bottom, monitor.bounds.bottom);
    }
    return all;
}

}  // namespace

// Sizes are differences of edges, so monitors spanning -1280 to 0 and 0 to 1920 give an x of -1280
// and a width of 3200. Without monitors every answer is 0, as it is for an index not listed.
int GetSystemMetrics(int index) {
    const RECT all = virtualScreen();
    switch (index) {
    case SM_XVIRTUALSCREEN:
        return all.left;
    case SM_YVIRTUALSCREEN:
        return all.top;
    case SM_CXVIRTUALSCREEN:
        return all.right - all.left;
    case SM_CYVIRTUALSCREEN:
        return all.bottom - all.top;
    default:
        return 0;
    }
}

BOOL EnumDisplayMonitors(HDC, const RECT*, MONITORENUMPROC callback, LPARAM data) {
    if (callback == nullptr) {
        return FALSE;
    }
    const std::vector<Monitor> monitors = currentMonitors();
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        // The callback gets a copy, so what it writes there does not change the list being walked.
        RECT bounds = monitors[index].bounds;
        if (callback(&monitorHandles[index], nullptr, &bounds, data) == FALSE) {
            break;
        }
    }
    // A callback that stops the walk early still leaves the result TRUE.
    return monitors.empty() ? FALSE : TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (monitor == nullptr || info == nullptr || info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    const std::vector<Monitor> monitors = currentMonitors();
    // The handle carries only an index, so one kept from before a monitor went away can fail the
    // check below.
    const auto index = static_cast<std::size_t>(monitor->display);
    if (index >= monitors.size()) {
        return FALSE;
    }
    info->rcMonitor = monitors[index].bounds;
    info->rcWork = monitors[index].work;
    info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

void sdlplatform::tellWindowsDisplayChanged() {
    const std::vector<Monitor> monitors = currentMonitors();
    const RECT primary = monitors.empty() ? RECT{0, 0, 0, 0} : monitors.front().bounds;
    // The primary's size alone, not the virtual screen's: width in the low word, height in the
    // high one.
    const LPARAM size = MAKELPARAM(primary.right - primary.left, primary.bottom - primary.top);
    for (const auto& window : state.windows) {
        // A child drawn into a host follows the host; one on the desktop's background covers the
        // monitors as a top-level window does.
        if ((window->style & WS_CHILD) == 0 || displaySystem().ownsSurfaces(*window)) {
            PostMessageA(window.get(), WM_DISPLAYCHANGE, 32, size);
        }
    }
}

// An empty list gives the display's own monitors back. The work area equals the bounds, and the
// windows are told only once the new list is complete, since the message carries its primary's
// size.
void reportTestMonitors(const std::vector<TestMonitor>& monitors) {
    state.testMonitors.clear();
    for (const TestMonitor& monitor : monitors) {
        const RECT bounds{monitor.left, monitor.top, monitor.right, monitor.bottom};
        state.testMonitors.push_back(Monitor{bounds, bounds});
    }
    sdlplatform::tellWindowsDisplayChanged();
}

// A second call for the same display replaces the earlier choice; the entry then stays until the
// state is reset.
void hideTestDisplayModes(int display, bool desktopModeToo) {
    state.hiddenDisplayModes[display] = desktopModeToo;
    sdlplatform::tellWindowsDisplayChanged();
}
