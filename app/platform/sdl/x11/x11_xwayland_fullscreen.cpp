// The full-screen state of a window under a Wayland compositor's X server. Its window manager
// places every other window itself, and weston's passes over a full-screen request that comes
// before it has taken the window in: until the window's own state says full screen, the layer asks
// again, for a few seconds after the window is shown.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "app/platform/sdl/x11/x11_internal.h"

namespace {

using sdlplatform::state;

constexpr Uint32 kAskEveryMilliseconds = 250;
constexpr int kAskings = 20;

// Whether the window manager has put the window in the full-screen state (_NET_WM_STATE).
bool inFullScreenState(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return true;  // nothing to ask
    }
    Display* display = info.info.x11.display;
    const Atom property = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, info.info.x11.window, property, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long index = 0; index < count && format == 32; ++index) {
        found = found || atoms[index] == fullScreen;
    }
    XFree(data);
    return found;
}

}  // namespace

namespace sdlplatform::x11 {

bool underWaylandCompositor() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0';
}

void askForFullScreen(PlatformWindow* window) {
    WindowPart& part = systemPart<WindowPart>(*window);
    part.fullScreenAskingsLeft = kAskings;
    part.nextFullScreenAsking = SDL_GetTicks() + kAskEveryMilliseconds;
    SDL_SetWindowFullscreen(window->sdlWindow.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void followFullScreenRequests() {
    const Uint32 now = SDL_GetTicks();
    for (const auto& window : state.windows) {
        if (window->system == nullptr || window->sdlWindow == nullptr) {
            continue;
        }
        WindowPart& part = systemPart<WindowPart>(*window);
        if (part.fullScreenAskingsLeft == 0 || !SDL_TICKS_PASSED(now, part.nextFullScreenAsking)) {
            continue;
        }
        SDL_Window* native = window->sdlWindow.get();
        if (inFullScreenState(native)) {
            part.fullScreenAskingsLeft = 0;
            continue;
        }
        --part.fullScreenAskingsLeft;
        part.nextFullScreenAsking = now + kAskEveryMilliseconds;
        // SDL holds the window full screen already and would not ask the window manager again.
        SDL_SetWindowFullscreen(native, 0);
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

}  // namespace sdlplatform::x11
