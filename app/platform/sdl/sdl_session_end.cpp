// The session with the display ending from outside: the connection to the X server or the
// Wayland compositor breaking, and the terminal or login session hanging up.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::session;
using sdlplatform::state;

// As Windows tells each window when the session ends, so that what must reach the disk gets
// there; a window's procedure must not draw or touch its window while it handles it.
void tellWindowsSessionEnds() {
    std::vector<HWND> windows;
    for (const auto& owned : state.windows) {
        windows.push_back(owned.get());
    }
    for (HWND window : windows) {
        sdlplatform::sendToWindow(window, WM_ENDSESSION, TRUE, 0);
    }
}

// Xlib's manual: after a broken connection the handler must not return, and nothing may talk to
// the server again. So the way out releases nothing of the display (no window, context or
// connection; no static destructor that would) and leaves the rest to the system.
[[noreturn]] void endWithLostDisplay(const char* name) {
    std::fprintf(stderr, "prismhollow: the connection to the display %s was lost\n", name);
    tellWindowsSessionEnds();
    std::_Exit(1);
}

int onXConnectionLost(Display* display) {
    endWithLostDisplay(DisplayString(display));
}

// libwayland-client's check for a connection that failed, from the copy SDL loaded; null when
// SDL did not load it.
using WaylandErrorCheck = int (*)(void* display);

WaylandErrorCheck waylandErrorCheck() {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return nullptr;
    }
    auto* check = reinterpret_cast<WaylandErrorCheck>(dlsym(library, "wl_display_get_error"));
    dlclose(library);  // SDL keeps its own reference
    return check;
}

// A hang-up ends the program as a termination request does: SDL turns that into a quit event,
// which closes the windows in order and lets the snapshots asked for finish.
void onHangUp(int) {
    std::raise(SIGTERM);
}

}  // namespace

namespace sdlplatform {

void watchSessionEnd() {
    session.previousIOErrorHandler =
        reinterpret_cast<XlibIOErrorHandler>(XSetIOErrorHandler(onXConnectionLost));
    // Left alone when ignored: `nohup` asks for the program to outlive its terminal.
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGHUP, onHangUp);
        session.handlingHangUp = true;
    }
}

void stopWatchingSessionEnd() {
    XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(session.previousIOErrorHandler));
    if (session.handlingHangUp) {
        std::signal(SIGHUP, SIG_DFL);
    }
}

void endIfDisplayLost(PlatformWindow* window) {
    if (window == nullptr || window->sdlWindow == nullptr) {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->sdlWindow.get(), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return;  // Xlib reports a broken X connection itself
    }
    const WaylandErrorCheck check = waylandErrorCheck();
    if (check != nullptr && check(info.info.wl.display) != 0) {
        const char* name = SDL_getenv("WAYLAND_DISPLAY");
        endWithLostDisplay(name != nullptr ? name : "wayland-0");
    }
}

}  // namespace sdlplatform
