// The X11 display system's own connection to the X server, beside SDL's: RandR's monitors are read
// and watched on it (x11_randr.cpp) and the pointer's place asked, as SDL may keep it cached. A
// broken connection, on it or on SDL's, ends the process without touching the display again.
#include <X11/Xlib.h>

#include <csignal>

#include "app/platform/sdl/x11/x11_internal.h"

void sdlplatform::x11::ConnectionRelease::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

namespace {

using sdlplatform::session;

int onConnectionLost(Display* display) {
    sdlplatform::endWithLostDisplay(DisplayString(display));
}

}  // namespace

namespace sdlplatform::x11 {

void openConnection() {
    // A write to a server that has just gone would otherwise end the process by SIGPIPE before
    // Xlib sees the broken connection and calls the handler.
    session.x11.previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    session.x11.previousIOErrorHandler = reinterpret_cast<XlibHandler>(XSetIOErrorHandler(onConnectionLost));
    session.x11.connection.reset(XOpenDisplay(nullptr));
}

void closeConnection() {
    if (session.x11.connection != nullptr) {
        // A watch of a window SDL has just destroyed may still fail: the failure comes back now,
        // to the layer's handler, rather than in XCloseDisplay to Xlib's, which ends the process.
        XSync(session.x11.connection.get(), False);
    }
    session.x11.connection.reset();
}

void stopWatchingConnectionEnd() {
    XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(session.x11.previousIOErrorHandler));
    session.x11.previousIOErrorHandler = nullptr;
    if (session.x11.previousPipeHandler != SIG_ERR) {
        std::signal(SIGPIPE, session.x11.previousPipeHandler);
    }
}

bool pointer(POINT* position) {
    Display* display = session.x11.connection.get();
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

}  // namespace sdlplatform::x11
