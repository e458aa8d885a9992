// Windows of other programs that a child window is drawn into: an X11 window named by its number
// (a screen-saver daemon's or a settings dialog's) or the root window behind GetDesktopWindow.
// They are checked, measured and watched on an X connection of the platform layer's own, so that
// a resize reaches the child and the host's destruction takes the child with it, as on Windows.
// The pointer's place on the screen is asked on the same connection, as SDL may keep it cached.
#include <X11/Xlib.h>

#include <algorithm>

#include "app/platform/sdl/sdl_state.h"

void sdlplatform::HostDisplayRelease::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

namespace {

using sdlplatform::session;
using sdlplatform::state;

XErrorHandler previousErrorHandler() {
    return reinterpret_cast<XErrorHandler>(session.previousErrorHandler);
}

int onXError(Display* display, XErrorEvent* error) {
    if (state.host.trapping && display == state.host.display.get()) {
        state.host.trapped = true;
        return 0;
    }
    if (state.host.window != 0 && error->resourceid == state.host.window) {
        state.host.gone = true;
        return 0;
    }
    if (std::find(session.formerHosts.begin(), session.formerHosts.end(), error->resourceid) !=
        session.formerHosts.end()) {
        return 0;
    }
    const XErrorHandler previous = previousErrorHandler();
    return previous != nullptr ? previous(display, error) : 0;
}

Display* hostDisplay() {
    if (state.host.display == nullptr) {
        state.host.display.reset(XOpenDisplay(nullptr));
    }
    if (!session.errorHandlerInstalled && state.host.display != nullptr) {
        session.previousErrorHandler =
            reinterpret_cast<sdlplatform::XlibErrorHandler>(XSetErrorHandler(onXError));
        session.errorHandlerInstalled = true;
    }
    return state.host.display.get();
}

// X window numbers (XIDs) use at most 29 bits; anything larger names no window.
constexpr std::uintptr_t kLargestXid = 0x1FFFFFFF;

Window xWindowOf(Display* display, HWND window) {
    if (window == GetDesktopWindow()) {
        return DefaultRootWindow(display);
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
    state.host.trapping = true;
    state.host.trapped = false;
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    state.host.trapping = false;
    return status != 0 && !state.host.trapped;
}

}  // namespace

namespace sdlplatform {

void restoreXErrorHandler() {
    if (session.errorHandlerInstalled) {
        XSetErrorHandler(previousErrorHandler());
        session.errorHandlerInstalled = false;
        session.previousErrorHandler = nullptr;
    }
}

bool isHostWindow(HWND window) {
    Display* display = hostDisplay();
    XWindowAttributes attributes{};
    const bool found = display != nullptr && queryHost(display, xWindowOf(display, window), attributes);
    if (found) {
        session.drawsIntoHosts = true;
    }
    return found;
}

std::uintptr_t hostXWindow(HWND window) {
    Display* display = hostDisplay();
    return display != nullptr ? xWindowOf(display, window) : 0;
}

bool hostClientRect(HWND window, RECT* rect) {
    Display* display = hostDisplay();
    if (display == nullptr) {
        return false;
    }
    const Window xWindow = xWindowOf(display, window);
    if (xWindow != 0 && xWindow == state.host.window) {
        *rect = RECT{0, 0, state.host.width, state.host.height};
        return !state.host.gone;
    }
    XWindowAttributes attributes{};
    if (!queryHost(display, xWindow, attributes)) {
        return false;
    }
    *rect = RECT{0, 0, attributes.width, attributes.height};
    return true;
}

bool watchHost(HWND host, PlatformWindow* child) {
    Display* display = hostDisplay();
    XWindowAttributes attributes{};
    if (state.host.child != nullptr || display == nullptr ||
        !queryHost(display, xWindowOf(display, host), attributes)) {
        return false;
    }
    HostWatch& watch = state.host;
    watch.window = xWindowOf(display, host);
    watch.width = attributes.width;
    watch.height = attributes.height;
    watch.gone = false;
    watch.child = child;
    session.formerHosts.push_back(watch.window);
    XSelectInput(display, watch.window, StructureNotifyMask);
    XFlush(display);
    return true;
}

void forgetHost(PlatformWindow* child) {
    HostWatch& watch = state.host;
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
    HostWatch& watch = state.host;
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
        }
    }
    if (watch.gone) {
        // A child window goes with its parent.
        DestroyWindow(watch.child);
    }
}

bool pointerPosition(POINT* position) {
    Display* display = hostDisplay();
    if (display == nullptr) {
        return false;
    }
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == False) {
        return false;
    }
    *position = POINT{rootX, rootY};
    return true;
}

}  // namespace sdlplatform
