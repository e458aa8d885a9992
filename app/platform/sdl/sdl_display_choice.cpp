// Which of SDL's video drivers the layer starts, the display system the desktop session runs, and
// the display system's table the layer calls through from then on; and, when none starts, why.
#include <string>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

// The value of the environment variable `name`, empty when it is not set.
std::string environment(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr ? value : "";
}

bool waylandSession() {
    return !environment("WAYLAND_DISPLAY").empty();
}

// SDL's own words after a failure, in brackets, or nothing.
std::string sdlWords() {
    const std::string error = SDL_GetError();
    return error.empty() ? "" : " (" + error + ")";
}

// Why no video driver started, the displays tried and what SDL said.
std::string noDisplayCause() {
    const std::string x11 = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "no display is set: neither DISPLAY nor WAYLAND_DISPLAY is in the environment";
    }
    std::string displays;
    if (!wayland.empty()) {
        displays = "the Wayland display \"" + wayland + "\"";
    }
    if (!x11.empty()) {
        displays += (displays.empty() ? "" : " and ") + std::string("the X display \"") + x11 + "\"";
    }
    return displays + " refused the connection or is not running" + sdlWords();
}

// Why neither the Wayland compositor, passed over, nor an X display shows the program.
std::string passedOverCause() {
    const std::string x11 = environment("DISPLAY");
    return "the Wayland display \"" + environment("WAYLAND_DISPLAY") +
           "\" refused the connection, or offers no seat or no xdg-shell windows, and " +
           (x11.empty() ? std::string("there is no X display (Xwayland) to show the program instead")
                        : "the X display \"" + x11 + "\" refused the connection or is not running");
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
        sdlplatform::state.windowFailure =
            "the Wayland compositor offers no seat or no xdg-shell windows; "
            "SDL_VIDEODRIVER=" +
            std::string(requested) + " cannot be used with it";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sdlplatform::state.windowFailure =
            "the video driver SDL_VIDEODRIVER=" + std::string(requested) + " cannot start" + sdlWords();
        return false;
    }
    return true;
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
    sdlplatform::state.windowFailure = compositorPassedOver ? passedOverCause() : noDisplayCause();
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
