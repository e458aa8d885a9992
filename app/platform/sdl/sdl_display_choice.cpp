// Which of SDL's video drivers the layer starts, the display system the desktop session runs, and
// the display system's table the layer calls through from then on.
#include <cstdio>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

bool waylandSession() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0';
}

// A connection handed over by the program's starter, as sway and lock screens start their
// background programs.
bool waylandSocketGiven() {
    const char* socket = SDL_getenv("WAYLAND_SOCKET");
    return socket != nullptr && socket[0] != '\0';
}

bool onWaylandBackground() {
    return sdlplatform::session.wayland.background != nullptr;
}

// A desktop program needs a desktop: without an X or Wayland display SDL would fall back to
// drawing on a console or into memory, where nobody sees the window. In a Wayland session the
// program is a client of the compositor itself, so that it gets the compositor's full screen and
// the screen's real pixels; X11 (Xwayland there) is the fallback. A host's window is an X window,
// which only the X11 driver can draw into.
std::vector<const char*> driverOrder(bool* compositorPassedOver) {
    *compositorPassedOver = false;
    if (!waylandSession() || sdlplatform::session.x11.drawsIntoHosts) {
        return {"x11"};
    }
    if (!sdlplatform::wayland::compositorFits()) {
        *compositorPassedOver = true;
        return {"x11"};
    }
    return {"wayland", "x11"};
}

// SDL_VIDEODRIVER is the user's (and the tests') choice, taken as asked, except that the Wayland
// driver is not started on a compositor that would crash it.
bool startRequestedDriver(const char* requested) {
    if (SDL_strstr(requested, "wayland") != nullptr && !sdlplatform::wayland::compositorFits()) {
        std::fprintf(stderr,
                     "prismhollow: the Wayland compositor offers no seat or no xdg-shell windows; "
                     "SDL_VIDEODRIVER=%s cannot be used with it\n",
                     requested);
        return false;
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool startDriver() {
    // The background's surfaces are the program's own; SDL has no display to open beside them.
    if (onWaylandBackground()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && requested[0] != '\0') {
        return startRequestedDriver(requested);
    }
    bool compositorPassedOver = false;
    for (const char* driver : driverOrder(&compositorPassedOver)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
    }
    if (compositorPassedOver) {
        std::fprintf(stderr,
                     "prismhollow: the Wayland compositor offers no seat or no xdg-shell windows, "
                     "and there is no X display (Xwayland) to show the program instead\n");
    }
    return false;
}

const sdlplatform::DisplaySystem& systemOfDriver(const char* driver) {
    if (SDL_strcmp(driver, "x11") == 0) {
        return sdlplatform::x11::kDisplay;
    }
    if (SDL_strcmp(driver, "wayland") == 0) {
        return sdlplatform::wayland::kDisplay;
    }
    return sdlplatform::plain::kDisplay;
}

}  // namespace

bool sdlplatform::startVideoDriver() {
    if (!startDriver()) {
        return false;
    }
    session.sdl.system =
        onWaylandBackground() ? &wayland::kBackgroundDisplay : &systemOfDriver(SDL_GetCurrentVideoDriver());
    return true;
}

const sdlplatform::DisplaySystem& sdlplatform::displaySystem() {
    // Before the video starts, only another program's window can be asked about: an X window,
    // which only the X11 driver can draw into, or the Wayland desktop's background.
    if (session.sdl.system != nullptr) {
        return *session.sdl.system;
    }
    return onWaylandBackground() ? wayland::kBackgroundDisplay : x11::kDisplay;
}

// In a Wayland session the background is the compositor's background layer; elsewhere an X
// window (a desktop window of the program's own under a window manager, the root without one),
// which the program draws into as it does for a screen-saver daemon's.
bool sdlplatform::openDesktopBackground() {
    if (onWaylandBackground()) {
        return true;
    }
    if (!waylandSession() && !waylandSocketGiven()) {
        return x11::openBackground();
    }
    return !session.sdl.videoRunning && wayland::openBackground();
}

HWND sdlplatform::desktopBackground() {
    return &shellWindow;
}
