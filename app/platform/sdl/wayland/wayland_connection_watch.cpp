// The Wayland connection failing under the program. SDL reports that only as a quit, and does not
// always come back from a connection that failed: showing a window, it waits for the compositor's
// first configure event in a loop that calls libwayland again and again on the dead connection,
// and never returns. So the connection is also watched from a thread of its own.
#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client-core.h>

#include <chrono>
#include <thread>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::session;
using sdlplatform::wayland::ConnectionWatch;

// The connection of `window`; null when SDL cannot say.
wl_display* connectionOf(PlatformWindow* window) {
    SDL_Window* surface = sdlplatform::glSurfaceOf(*window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (surface == nullptr || SDL_GetWindowWMInfo(surface, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.display;
}

std::string displayName() {
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    return name != nullptr ? name : "wayland-0";
}

// How often the watch looks at its stop flag, and how long after a hang-up it leaves the main
// thread to end the program in order (after a buffer swap, or at SDL's quit) before it does so
// itself.
constexpr int kWatchPollMilliseconds = 100;
constexpr auto kMainThreadGrace = std::chrono::milliseconds(400);

// The hang-up is seen on the socket itself (without reading from it, which is libwayland's). The
// main thread is then inside the toolkit, and touches nothing the window's procedure does.
void watchForHangUp(ConnectionWatch* watch) {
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
            sdlplatform::endWithLostDisplay(watch->displayName.c_str());
        }
    }
}

}  // namespace

namespace sdlplatform::wayland {

void watchConnection(PlatformWindow* window) {
    if (session.wayland.connectionWatch != nullptr) {
        return;
    }
    wl_display* display = connectionOf(window);
    if (display == nullptr) {
        return;
    }
    auto watch = std::make_unique<ConnectionWatch>();
    watch->connection = wl_display_get_fd(display);
    watch->displayName = displayName();
    watch->thread = std::thread(watchForHangUp, watch.get());
    session.wayland.connectionWatch = std::move(watch);
}

void stopWatchingConnection() {
    session.wayland.connectionWatch.reset();
}

void endIfConnectionLost(PlatformWindow* window) {
    wl_display* display = connectionOf(window);
    if (display != nullptr && wl_display_get_error(display) != 0) {
        endWithLostDisplay(displayName().c_str());
    }
}

}  // namespace sdlplatform::wayland
