// Following the monitors as they change, from the layout measured anew.
#include "app/display_change.h"

#include <algorithm>
#include <vector>

#include "app/screen_layout.h"
#include "scene/kaleidoscope.h"

namespace {

bool sameViewport(const SceneViewport& a, const SceneViewport& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void coverMonitorsAgain(GlWindow& glWindow) {
    ScreenLayout screens;
    if (!measureScreens(&screens)) {
        return;  // no monitor to cover: the window stays as it was until one comes back
    }
    const RECT& area = screens.virtualScreen;
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    std::vector<SceneViewport> viewports = saverViewports(screens, glWindow.role.monitors);
    RunState& run = glWindow.run;
    // A layout equal to the recorded one ends here, with no move and no resize of the scene.
    // Because std::equal is given both ends of both lists, lists of different length are unequal,
    // so a monitor added or removed counts as a change.
    if (run.origin.x == area.left && run.origin.y == area.top && glWindow.width == width &&
        glWindow.height == height &&
        std::equal(viewports.begin(), viewports.end(), run.monitorViewports.begin(),
                   run.monitorViewports.end(), sameViewport)) {
        return;
    }
    // The record and the scene's viewports are updated before the window moves, so that the
    // WM_SIZE sent by the move finds the new layout in place.
    run.origin = POINT{area.left, area.top};
    run.monitorViewports = std::move(viewports);
    glWindow.width = width;
    glWindow.height = height;
    if (glWindow.scene != nullptr) {
        glWindow.scene->viewports = run.monitorViewports;
    }
    // Its WM_SIZE gives the scene the new size.
    MoveWindow(glWindow.window, area.left, area.top, width, height, TRUE);
}

bool contains(const RECT& rect, const POINT& point) {
    // Right and bottom edges are outside, so a point on a shared edge belongs to one monitor: x
    // 1920 is in 1920 to 3840, not in 0 to 1920.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void keepOnAMonitor(GlWindow& glWindow) {
    ScreenLayout screens;
    RECT window{};
    if (glWindow.fullScreen == 0 || !measureScreens(&screens) ||
        GetWindowRect(glWindow.window, &window) == FALSE) {
        return;
    }
    // The centre decides for the whole window: one from x 1920 to 3840 has it at 2880, on no
    // monitor once only 0 to 1920 remains.
    const POINT centre{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    if (std::any_of(screens.monitors.begin(), screens.monitors.end(),
                    [&centre](const RECT& monitor) { return contains(monitor, centre); })) {
        return;
    }
    const RECT& primary = screens.monitors.front();
    // Only the position changes; the window keeps its size even where the primary monitor has
    // another.
    MoveWindow(glWindow.window, primary.left, primary.top, window.right - window.left,
               window.bottom - window.top, TRUE);
}

}  // namespace

void followDisplayChange(GlWindow& glWindow) {
    switch (glWindow.role.covers) {
    case ScreenArea::VirtualScreen:
        coverMonitorsAgain(glWindow);
        break;
    case ScreenArea::PrimaryDisplay:
        keepOnAMonitor(glWindow);
        break;
    case ScreenArea::ParentClient:
        break;
    }
}
