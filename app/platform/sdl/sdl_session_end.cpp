// The session with the display ending from outside: the connection to the X server or the
// Wayland compositor breaking, and the terminal or login session hanging up.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <wayland-client-core.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::DisplayConnectionWatch;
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
// connection; no static destructor that would) and leaves the rest to the system. The thread
// watching a Wayland connection may take it while the main thread does: the first one ends the
// process, and the other waits here for that.
[[noreturn]] void endWithLostDisplay(const char* name) {
    static std::mutex ending;
    ending.lock();
    std::fprintf(stderr, "prismhollow: the connection to the display %s was lost\n", name);
    tellWindowsSessionEnds();
    std::_Exit(1);
}

int onXConnectionLost(Display* display) {
    endWithLostDisplay(DisplayString(display));
}

// The Wayland connection of `window`; null on any other display.
wl_display* waylandDisplayOf(PlatformWindow* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->sdlWindow.get(), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.display;
}

std::string waylandDisplayName() {
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    return name != nullptr ? name : "wayland-0";
}

// How often the watch looks at its stop flag, and how long after a hang-up it leaves the main
// thread to end the program in order (after a buffer swap, or at SDL's quit) before it does so
// itself.
constexpr int kWatchPollMilliseconds = 100;
constexpr auto kMainThreadGrace = std::chrono::milliseconds(400);

// SDL does not always come back from a connection that failed: showing a window, it waits for
// the compositor's first configure event in a loop that calls libwayland again and again on the
// dead connection, and never returns. The hang-up is seen here instead, on the socket itself
// (without reading from it, which is libwayland's). The main thread is then inside the toolkit,
// and touches nothing the window's procedure does.
void watchForHangUp(DisplayConnectionWatch* watch) {
    pollfd connection{watch->connection, 0, 0};
    while (!watch->stopping) {
        if (poll(&connection, 1, kWatchPollMilliseconds) <= 0 ||
            (connection.revents & (POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const auto deadline = std::chrono::steady_clock::now() + kMainThreadGrace;
        while (!watch->stopping && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kWatchPollMilliseconds / 4));
        }
        if (!watch->stopping) {
            endWithLostDisplay(watch->displayName.c_str());
        }
    }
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
    wl_display* display = waylandDisplayOf(window);
    if (display == nullptr) {
        return;  // Xlib reports a broken X connection itself
    }
    if (wl_display_get_error(display) != 0) {
        endWithLostDisplay(waylandDisplayName().c_str());
    }
}

void watchDisplayConnection(PlatformWindow* window) {
    if (session.connectionWatch != nullptr || window->foreignWindow != 0) {
        return;
    }
    wl_display* display = waylandDisplayOf(window);
    if (display == nullptr) {
        return;
    }
    auto watch = std::make_unique<DisplayConnectionWatch>();
    watch->connection = wl_display_get_fd(display);
    watch->displayName = waylandDisplayName();
    watch->thread = std::thread(watchForHangUp, watch.get());
    session.connectionWatch = std::move(watch);
}

void stopWatchingDisplayConnection() {
    session.connectionWatch.reset();
}

}  // namespace sdlplatform
