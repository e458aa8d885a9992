// The monitors over SDL: each of SDL's displays is a monitor, the first one the primary, and the
// virtual screen is the smallest rectangle that holds them all.
//
// On X11 a monitor's rectangle is its place on the X screen. Wayland gives outputs no shared
// coordinates and SDL measures them in the compositor's scaled units, so there each output is
// measured in its real pixels and the outputs are laid out in a row, the primary at (0, 0): a
// window over such a rectangle is drawn on each output's own surface (sdl_output_surfaces.cpp).
#include <algorithm>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::monitorHandles;

int monitorCount() {
    if (!sdlplatform::ensureVideo()) {
        return 0;
    }
    return std::clamp(SDL_GetNumVideoDisplays(), 0, static_cast<int>(monitorHandles.size()));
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

using sdlplatform::displayRect;

RECT virtualScreen() {
    RECT all{0, 0, 0, 0};
    bool first = true;
    for (int display = 0; display < monitorCount(); ++display) {
        RECT one;
        if (!displayRect(display, &one)) {
            continue;
        }
        if (first) {
            all = one;
            first = false;
            continue;
        }
        all.left = std::min(all.left, one.left);
        all.top = std::min(all.top, one.top);
        all.right = std::max(all.right, one.right);
        all.bottom = std::max(all.bottom, one.bottom);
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
    const int count = monitorCount();
    for (int display = 0; display < count; ++display) {
        RECT bounds;
        if (!displayRect(display, &bounds)) {
            continue;
        }
        if (callback(&monitorHandles[static_cast<std::size_t>(display)], nullptr, &bounds, data) == FALSE) {
            break;
        }
    }
    return count > 0 ? TRUE : FALSE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
    if (monitor == nullptr || info == nullptr || info->cbSize != sizeof(MONITORINFO) ||
        monitor->display >= monitorCount() || !displayRect(monitor->display, &info->rcMonitor)) {
        return FALSE;
    }
    SDL_Rect usable;
    // Wayland tells no client where panels are.
    info->rcWork = !sdlplatform::onWayland() && SDL_GetDisplayUsableBounds(monitor->display, &usable) == 0
                       ? RECT{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h}
                       : info->rcMonitor;
    info->dwFlags = monitor->display == 0 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
