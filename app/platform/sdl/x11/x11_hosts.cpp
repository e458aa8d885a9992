// Windows of other programs that a child window is drawn into: an X11 window named by its number
// (a screen-saver daemon's or a settings dialog's) or the root window behind GetDesktopWindow.
// They are checked, measured and watched on an X connection of the run's own, so that a resize
// reaches the child and the host's destruction takes the child with it, as on Windows.
#include <X11/Xlib.h>

#include <algorithm>

#include "app/platform/sdl/x11/x11_internal.h"

namespace {

using sdlplatform::session;
using sdlplatform::state;

XErrorHandler previousErrorHandler() {
    return reinterpret_cast<XErrorHandler>(session.x11.previousErrorHandler);
}

int onXError(Display* display, XErrorEvent* error) {
    if (state.x11Host.trapping && display == state.x11Host.display.get()) {
        state.x11Host.trapped = true;
        return 0;
    }
    if (state.x11Host.window != 0 && error->resourceid == state.x11Host.window) {
        state.x11Host.gone = true;
        return 0;
    }
    if (std::find(session.x11.formerHosts.begin(), session.x11.formerHosts.end(), error->resourceid) !=
        session.x11.formerHosts.end()) {
        return 0;
    }
    // The system's own connection watches windows that SDL makes and destroys: one destroyed
    // before the server took the watch is no fault of the program's.
    if (display == session.x11.connection.get() && error->error_code == BadWindow) {
        return 0;
    }
    const XErrorHandler previous = previousErrorHandler();
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

Display* sdlplatform::x11::hostConnection() {
    if (state.x11Host.display == nullptr) {
        state.x11Host.display.reset(XOpenDisplay(nullptr));
    }
    if (state.x11Host.display != nullptr) {
        sdlplatform::x11::installErrorHandler();
    }
    return state.x11Host.display.get();
}

void sdlplatform::x11::installErrorHandler() {
    if (!session.x11.errorHandlerInstalled) {
        session.x11.previousErrorHandler =
            reinterpret_cast<sdlplatform::x11::XlibHandler>(XSetErrorHandler(onXError));
        session.x11.errorHandlerInstalled = true;
    }
}

namespace {

// X window numbers (XIDs) use at most 29 bits; anything larger names no window.
constexpr std::uintptr_t kLargestXid = 0x1FFFFFFF;

Window xWindowOf(Display* display, HWND window) {
    if (window == GetDesktopWindow()) {
        return DefaultRootWindow(display);
    }
    if (window == &sdlplatform::shellWindow) {
        return static_cast<Window>(sdlplatform::x11::backgroundWindow(display));
    }
    const auto number = reinterpret_cast<std::uintptr_t>(window);
    return number <= kLargestXid ? static_cast<Window>(number) : 0;
}

// The window's attributes, or false when no such window exists.
bool queryHost(Display* display, Window window, XWindowAttributes& attributes) {
    if (window == 0) {
        return false;
    }
    XSync(display, False);
    state.x11Host.trapping = true;
    state.x11Host.trapped = false;
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    state.x11Host.trapping = false;
    return status != 0 && !state.x11Host.trapped;
}

}  // namespace

namespace sdlplatform::x11 {

void restoreErrorHandler() {
    if (session.x11.errorHandlerInstalled) {
        XSetErrorHandler(previousErrorHandler());
        session.x11.errorHandlerInstalled = false;
        session.x11.previousErrorHandler = nullptr;
    }
}

bool isHostWindow(HWND window) {
    Display* display = sdlplatform::x11::hostConnection();
    XWindowAttributes attributes{};
    const bool found = display != nullptr && queryHost(display, xWindowOf(display, window), attributes);
    if (found) {
        session.x11.drawsIntoHosts = true;
    }
    return found;
}

bool hostClientRect(HWND window, RECT* rect) {
    Display* display = sdlplatform::x11::hostConnection();
    if (display == nullptr) {
        return false;
    }
    const Window xWindow = xWindowOf(display, window);
    if (xWindow != 0 && xWindow == state.x11Host.window) {
        *rect = RECT{0, 0, state.x11Host.width, state.x11Host.height};
        return !state.x11Host.gone;
    }
    XWindowAttributes attributes{};
    if (!queryHost(display, xWindow, attributes)) {
        return false;
    }
    *rect = RECT{0, 0, attributes.width, attributes.height};
    return true;
}

bool adoptHost(PlatformWindow* child, HWND host) {
    Display* display = sdlplatform::x11::hostConnection();
    XWindowAttributes attributes{};
    if (state.x11Host.child != nullptr || display == nullptr ||
        !queryHost(display, xWindowOf(display, host), attributes)) {
        return false;
    }
    // The child draws straight into the host's window.
    const Window xWindow = xWindowOf(display, host);
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    child->sdlWindow.reset(SDL_CreateWindowFrom(reinterpret_cast<const void*>(xWindow)));
    child->sdlWindowId = child->sdlWindow != nullptr ? SDL_GetWindowID(child->sdlWindow.get()) : 0;
    if (child->sdlWindow == nullptr) {
        return false;
    }
    HostWatch& watch = state.x11Host;
    watch.window = xWindow;
    watch.width = attributes.width;
    watch.height = attributes.height;
    watch.gone = false;
    watch.unmapped = attributes.map_state != IsViewable;
    watch.obscured = false;
    watch.child = child;
    session.x11.formerHosts.push_back(watch.window);
    XSelectInput(display, watch.window, StructureNotifyMask | VisibilityChangeMask);
    XFlush(display);
    return true;
}

void forgetHost(PlatformWindow* child) {
    HostWatch& watch = state.x11Host;
    if (child != watch.child || child == nullptr) {
        return;
    }
    if (!watch.gone) {
        XSelectInput(watch.display.get(), watch.window, NoEventMask);
        XSync(watch.display.get(), False);
    }
    watch.window = 0;
    watch.child = nullptr;
}

void pumpHostEvents() {
    HostWatch& watch = state.x11Host;
    if (watch.child == nullptr) {
        return;
    }
    while (!watch.gone && XPending(watch.display.get()) > 0) {
        XEvent event;
        XNextEvent(watch.display.get(), &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == watch.window) {
            watch.width = event.xconfigure.width;
            watch.height = event.xconfigure.height;
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == watch.window) {
            watch.gone = true;
        } else if (event.type == UnmapNotify && event.xunmap.window == watch.window) {
            watch.unmapped = true;
        } else if (event.type == MapNotify && event.xmap.window == watch.window) {
            watch.unmapped = false;
        } else if (event.type == VisibilityNotify && event.xvisibility.window == watch.window) {
            // Only a viewable window has a visibility to report.
            watch.unmapped = false;
            watch.obscured = event.xvisibility.state == VisibilityFullyObscured;
        }
    }
    if (watch.gone) {
        // A child window goes with its parent.
        DestroyWindow(watch.child);
    }
}

}  // namespace sdlplatform::x11
