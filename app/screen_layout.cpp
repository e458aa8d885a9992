// Measuring the monitors, and turning their screen rectangles into viewports of one window.
#include "app/screen_layout.h"

#include <algorithm>

namespace {

// Measures the desktop into a ScreenLayout and turns that into viewports. measureScreens hands the
// layout's address through EnumDisplayMonitors to this callback, which appends a rectangle for
// each monitor it can query. saverViewports then either spans the whole screen or leaves the
// cutting and flipping to monitorViewports.
BOOL CALLBACK collectMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof(MONITORINFO);
    if (GetMonitorInfoA(monitor, &info) != FALSE) {
        ScreenLayout* layout = reinterpret_cast<ScreenLayout*>(data);
        if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
            // Read before the push, the size is the index this monitor is about to get.
            layout->primary = layout->monitors.size();
        }
        layout->monitors.push_back(info.rcMonitor);
    }
    // TRUE keeps the enumeration going, even past a monitor that could not be queried.
    return TRUE;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool measureScreens(ScreenLayout* layout) {
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The origin is negative when a monitor lies left of or above the primary, so the far edges
    // are sums.
    layout->virtualScreen = RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                 top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // The callback only appends, so entries from an earlier measurement must go first.
    layout->monitors.clear();
    layout->primary = 0;
    if (EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(layout)) == FALSE) {
        return false;
    }
    return !layout->monitors.empty() && layout->virtualScreen.right > layout->virtualScreen.left &&
           layout->virtualScreen.bottom > layout->virtualScreen.top;
}

// With a screen from (-1280, 0) to (1920, 1080), a monitor from (-1280, 0) to (0, 720) becomes x
// 0, y 1080 - 720 = 360, 1280 by 720.
std::vector<SceneViewport> monitorViewports(const ScreenLayout& layout) {
    const RECT& screen = layout.virtualScreen;
    std::vector<RECT> seen;
    std::vector<SceneViewport> viewports;
    for (const RECT& monitor : layout.monitors) {
        const RECT cut{std::max(monitor.left, screen.left), std::max(monitor.top, screen.top),
                       std::min(monitor.right, screen.right), std::min(monitor.bottom, screen.bottom)};
        // Without overlap the cut has edges that meet or cross.
        const bool empty = cut.right <= cut.left || cut.bottom <= cut.top;
        if (empty ||
            std::any_of(seen.begin(), seen.end(), [&cut](const RECT& r) { return sameRect(r, cut); })) {
            continue;
        }
        seen.push_back(cut);
        // GL counts rows from the window's bottom, the screen from its top.
        viewports.push_back(
            {cut.left - screen.left, screen.bottom - cut.bottom, cut.right - cut.left, cut.bottom - cut.top});
    }
    return viewports;
}

std::vector<SceneViewport> saverViewports(const ScreenLayout& layout, MonitorChoice choice) {
    const RECT& screen = layout.virtualScreen;
    switch (choice) {
    case MonitorChoice::Span:
        return {{0, 0, screen.right - screen.left, screen.bottom - screen.top}};
    case MonitorChoice::Main:
        if (layout.primary >= layout.monitors.size()) {
            return {};
        }
        // Keeping the full virtual screen here preserves the monitor's offset in the window; the
        // index is 0 because the list has one entry.
        return monitorViewports(ScreenLayout{screen, {layout.monitors[layout.primary]}, 0});
    case MonitorChoice::Each:
        break;
    }
    return monitorViewports(layout);
}
