// The Wayland outputs as SDL lists them, measured in their real pixels: SDL lists an output's modes
// largest first, and every mode but the output's own is a scaled one that SDL offers to emulate.
#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;

bool ownMode(int display, SDL_DisplayMode* mode) {
    const auto hidden = state.hiddenDisplayModes.find(display);
    return hidden == state.hiddenDisplayModes.end() && SDL_GetDisplayMode(display, 0, mode) == 0;
}

bool desktopMode(int display, SDL_DisplayMode* mode) {
    const auto hidden = state.hiddenDisplayModes.find(display);
    return (hidden == state.hiddenDisplayModes.end() || !hidden->second) &&
           SDL_GetDesktopDisplayMode(display, mode) == 0;
}

// While an output comes or goes SDL may list no modes for another one (SDL 2.32 does for the
// outputs already there); its desktop mode is its size all the same.
bool outputPixels(int display, int* width, int* height) {
    SDL_DisplayMode mode;
    if (!ownMode(display, &mode) && !desktopMode(display, &mode)) {
        return false;
    }
    *width = mode.w;
    *height = mode.h;
    return true;
}

}  // namespace

namespace sdlplatform::wayland {

std::vector<Output> outputs() {
    std::vector<Output> found;
    int left = 0;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        int width = 0;
        int height = 0;
        // An output SDL cannot measure yet is left out until it can; the others are outputs still.
        if (!outputPixels(display, &width, &height)) {
            continue;
        }
        const char* name = SDL_GetDisplayName(display);
        found.push_back({display, name != nullptr ? name : "", RECT{left, 0, left + width, height}});
        left += width;
    }
    return found;
}

std::vector<Monitor> monitors() {
    std::vector<Monitor> found;
    // Wayland tells no client where panels are.
    for (const Output& output : outputs()) {
        found.push_back({output.rect, output.rect});
    }
    return found;
}

float pixelsPerUnit(int display) {
    SDL_Rect bounds;
    int width = 0;
    int height = 0;
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 ||
        !outputPixels(display, &width, &height)) {
        return 1.0F;
    }
    return static_cast<float>(width) / static_cast<float>(bounds.w);
}

}  // namespace sdlplatform::wayland
