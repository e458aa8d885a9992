// The monitors: RandR's on X11, as they are now, and elsewhere SDL's displays; the first one the
// primary, and the virtual screen the smallest rectangle that holds them all.
//
// Wayland gives outputs no shared coordinates and SDL measures them in the compositor's scaled
// units, so there each output is measured in its real pixels and the outputs are laid out in a
// row, the primary at (0, 0): a window over such a rectangle is drawn on each output's own surface
// (sdl_output_surfaces.cpp).
#include <algorithm>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::monitorHandles;
using sdlplatform::state;

struct Monitor {
    RECT bounds;
    RECT work;  // the part left free of panels
};

RECT rectOf(const SDL_Rect& rect) {
    return RECT{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

// An output's size in pixels: SDL lists its modes largest first, and on Wayland every mode but
// the output's own is a scaled one that SDL offers to emulate.
bool outputPixels(int display, int* width, int* height) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, 0, &mode) != 0) {
        return false;
    }
    *width = mode.w;
    *height = mode.h;
    return true;
}

bool waylandOutputRect(int display, RECT* rect) {
    int left = 0;
    int width = 0;
    int height = 0;
    for (int before = 0; before < display; ++before) {
        if (!outputPixels(before, &width, &height)) {
            return false;
        }
        left += width;
    }
    if (!outputPixels(display, &width, &height)) {
        return false;
    }
    *rect = RECT{left, 0, left + width, height};
    return true;
}

}  // namespace

bool sdlplatform::displayRect(int display, RECT* rect) {
    if (onWayland()) {
        return waylandOutputRect(display, rect);
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        return false;
    }
    *rect = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

float sdlplatform::displayScale(int display) {
    SDL_Rect bounds;
    int width = 0;
    int height = 0;
    if (!onWayland() || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 ||
        !outputPixels(display, &width, &height)) {
        return 1.0F;
    }
    return static_cast<float>(width) / static_cast<float>(bounds.w);
}

namespace {

std::vector<Monitor> sdlDisplays() {
    std::vector<Monitor> monitors;
    const int count = std::clamp(SDL_GetNumVideoDisplays(), 0, static_cast<int>(monitorHandles.size()));
    for (int display = 0; display < count; ++display) {
        RECT rect;
        SDL_Rect usable;
        if (!sdlplatform::displayRect(display, &rect)) {
            continue;
        }
        // Wayland tells no client where panels are.
        const bool knowsPanels = !sdlplatform::onWayland() && SDL_GetDisplayUsableBounds(display, &usable) == 0;
        monitors.push_back({rect, knowsPanels ? rectOf(usable) : rect});
    }
    return monitors;
}

std::vector<Monitor> currentMonitors() {
    if (!sdlplatform::ensureVideo()) {
        return {};
    }
    std::vector<RECT> randr;
    if (!sdlplatform::randrMonitors(&randr)) {
        return sdlDisplays();
    }
    std::vector<Monitor> monitors;
    for (const RECT& rect : randr) {
        if (monitors.size() < monitorHandles.size()) {
            monitors.push_back({rect, rect});
        }
    }
    return monitors;
}

RECT virtualScreen() {
    const std::vector<Monitor> monitors = currentMonitors();
    if (monitors.empty()) {
        return RECT{0, 0, 0, 0};
    }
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
        RECT bounds = monitors[index].bounds;
        if (callback(&monitorHandles[index], nullptr, &bounds, data) == FALSE) {
            break;
        }
    }
    return monitors.empty() ? FALSE : TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (monitor == nullptr || info == nullptr || info->cbSize != sizeof(MONITORINFO)) {
        return FALSE;
    }
    const std::vector<Monitor> monitors = currentMonitors();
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
    const LPARAM size = MAKELPARAM(primary.right - primary.left, primary.bottom - primary.top);
    for (const auto& window : state.windows) {
        if ((window->style & WS_CHILD) == 0) {
            PostMessageA(window.get(), WM_DISPLAYCHANGE, 32, size);
        }
    }
}
