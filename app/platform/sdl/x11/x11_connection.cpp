// The X11 display system's own connection to the X server, beside SDL's: RandR's monitors are read
// and watched on it (x11_randr.cpp) and the pointer's place asked, as SDL may keep it cached. A
// broken connection, on it or on SDL's, ends the process without touching the display again.
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "app/platform/sdl/x11/x11_internal.h"

void sdlplatform::x11::ConnectionRelease::operator()(_XDisplay* display) const {
    XCloseDisplay(display);
}

namespace {

using sdlplatform::session;

int onConnectionLost(Display* display) {
    sdlplatform::endWithLostDisplay(DisplayString(display));
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS};

// Whether the server has closed the socket: it reads as ended, with nothing left before the end.
bool serverHungUp(int socket) {
    pollfd watched{socket, POLLIN, 0};
    if (poll(&watched, 1, 0) <= 0) {
        return false;
    }
    if ((watched.revents & (POLLHUP | POLLERR)) != 0) {
        return true;
    }
    char next = 0;
    return recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// A display library that meets the server's end in the middle of its own requests may crash
// before Xlib calls the handler above: Mesa's GLX did while SDL loaded it, with the server killed
// at start-up. A crash while the server has hung up ends the process as a lost connection does;
// any other crash goes on as it would have.
void onCrash(int signal) {
    const int socket = session.x11.connectionSocket;
    if (socket >= 0 && serverHungUp(socket)) {
        const char* line = session.x11.lostDisplayLine;
        const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
        static_cast<void>(written);
        _exit(1);
    }
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) {
            sigaction(signal, &session.x11.previousCrashActions[i], nullptr);
        }
    }
    raise(signal);
}

void watchCrashes(Display* display) {
    session.x11.connectionSocket = ConnectionNumber(display);
    std::snprintf(session.x11.lostDisplayLine, sizeof session.x11.lostDisplayLine,
                  "prismhollow: the connection to the display %s was lost\n", DisplayString(display));
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        sigaction(kCrashSignals[i], &action, &session.x11.previousCrashActions[i]);
    }
}

void stopWatchingCrashes() {
    if (session.x11.connectionSocket < 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        sigaction(kCrashSignals[i], &session.x11.previousCrashActions[i], nullptr);
    }
    session.x11.connectionSocket = -1;
}

}  // namespace

namespace sdlplatform::x11 {

void openConnection() {
    // A write to a server that has just gone would otherwise end the process by SIGPIPE before
    // Xlib sees the broken connection and calls the handler.
    session.x11.previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    session.x11.previousIOErrorHandler = reinterpret_cast<XlibHandler>(XSetIOErrorHandler(onConnectionLost));
    session.x11.connection.reset(XOpenDisplay(nullptr));
    if (session.x11.connection != nullptr) {
        watchCrashes(session.x11.connection.get());
    }
}

void closeConnection() {
    if (session.x11.connection != nullptr) {
        // A watch of a window SDL has just destroyed may still fail: the failure comes back now,
        // to the layer's handler, rather than in XCloseDisplay to Xlib's, which ends the process.
        XSync(session.x11.connection.get(), False);
    }
    // Its socket is closed with it, and its number may soon be another file's.
    stopWatchingCrashes();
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
