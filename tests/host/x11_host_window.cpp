// The tests' host window, over Xlib.
#include "host/x11_host_window.h"

#include <X11/Xlib.h>

namespace {

// Keeps one X connection and one plain window in file-level variables: opening fills them, closing
// destroys both and resets them, so each open needs its close before the next.
Display* hostDisplay = nullptr;
Window hostWindow = 0;

}  // namespace

std::uintptr_t openHostWindow(int width, int height) {
    hostDisplay = XOpenDisplay(nullptr);
    if (hostDisplay == nullptr) {
        return 0;
    }
    hostWindow = XCreateSimpleWindow(hostDisplay, DefaultRootWindow(hostDisplay), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(hostDisplay, hostWindow);
    // Waits until the server has handled the create and map requests, so that other connections
    // find the window once its id is returned.
    XSync(hostDisplay, False);
    return hostWindow;
}

void closeHostWindow() {
    if (hostDisplay == nullptr) {
        return;
    }
    XDestroyWindow(hostDisplay, hostWindow);
    XCloseDisplay(hostDisplay);
    hostDisplay = nullptr;
    hostWindow = 0;
}
