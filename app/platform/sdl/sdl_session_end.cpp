// The session with the display ending from outside: the display system's connection breaking
// (each system sees that its own way and calls endWithLostDisplay), and the terminal or login
// session hanging up.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// A hang-up ends the program as a termination request does: SDL turns that into a quit event,
// which closes the windows in order and lets the snapshots asked for finish.
void onHangUp(int) {
    std::raise(SIGTERM);
}

}  // namespace

namespace sdlplatform {

// After a broken connection nothing may talk to the display again (a display library's handler
// of a broken connection must not return). So the way out releases nothing of the display (no window, context
// or connection; no static destructor that would) and leaves the rest to the system. A thread that watches
// the connection may take it while the main thread does: the first one ends the process, and the other waits
// here for that.
void endWithLostDisplay(const char* name) {
    static std::mutex ending;
    ending.lock();
    std::fprintf(stderr, "prismhollow: the connection to the display %s was lost\n", name);
    tellWindowsSessionEnds();
    std::_Exit(1);
}

void watchHangUp() {
    // Left alone when ignored: `nohup` asks for the program to outlive its terminal.
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        std::signal(SIGHUP, onHangUp);
        session.sdl.handlingHangUp = true;
    }
}

void stopWatchingHangUp() {
    if (session.sdl.handlingHangUp) {
        std::signal(SIGHUP, SIG_DFL);
    }
}

}  // namespace sdlplatform
