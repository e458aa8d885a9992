// Whether anyone can see the X windows the program draws into: a window unmapped, or covered
// whole by others (VisibilityFullyObscured), shows nothing until it is mapped or partly uncovered
// again. The program's own window is watched on the system's own connection, whose event mask is
// its own and leaves SDL's alone; a host's is watched on the host's connection (x11_hosts.cpp).
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "app/platform/sdl/x11/x11_internal.h"

namespace {

using sdlplatform::session;
using sdlplatform::state;
using sdlplatform::x11::WindowPart;

WindowPart* partWatching(Window xWindow) {
    for (const auto& window : state.windows) {
        if (window->system != nullptr) {
            auto& part = static_cast<WindowPart&>(*window->system);
            if (part.xWindow == xWindow) {
                return &part;
            }
        }
    }
    return nullptr;
}

}  // namespace

namespace sdlplatform::x11 {

void watchVisibility(PlatformWindow* window) {
    Display* display = session.x11.connection.get();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (display == nullptr || window->sdlWindow == nullptr || window == state.x11Host.child ||
        SDL_GetWindowWMInfo(window->sdlWindow.get(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    WindowPart& part = systemPart<WindowPart>(*window);
    if (part.xWindow == info.info.x11.window) {
        return;
    }
    // Just mapped, and seen until X says otherwise.
    part.xWindow = info.info.x11.window;
    part.unmapped = false;
    part.obscured = false;
    installErrorHandler();
    XSelectInput(display, part.xWindow, StructureNotifyMask | VisibilityChangeMask);
    XFlush(display);
}

void followVisibility(const XEvent& event) {
    if (event.type != UnmapNotify && event.type != MapNotify && event.type != VisibilityNotify) {
        return;
    }
    WindowPart* part = partWatching(event.xany.window);
    if (part == nullptr) {
        return;
    }
    if (event.type == VisibilityNotify) {
        part->unmapped = false;
        part->obscured = event.xvisibility.state == VisibilityFullyObscured;
    } else {
        part->unmapped = event.type == UnmapNotify;
    }
}

bool areaSeen(PlatformWindow* window, const GlArea&) {
    if (window == state.x11Host.child) {
        return !state.x11Host.unmapped && !state.x11Host.obscured;
    }
    if (window->system == nullptr) {
        return true;
    }
    const auto& part = static_cast<const WindowPart&>(*window->system);
    return !part.unmapped && !part.obscured;
}

}  // namespace sdlplatform::x11
