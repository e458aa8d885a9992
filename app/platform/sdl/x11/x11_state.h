// What the X11 display system keeps: for the session, its own connection (the monitors through
// RandR, and the pointer) and the Xlib handlers it replaced; for a run, the host window a child is
// drawn into, whether it can be seen and the desktop's background window it may have made; for
// each window, its full-screen requests and whether it can be seen. Xlib's types stay out, so that
// its macros do not reach the shared files.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/platform/sdl/sdl_internal.h"

struct _XDisplay;  // Xlib's Display

namespace sdlplatform::x11 {

struct ConnectionRelease {
    void operator()(_XDisplay* display) const;
};
using ConnectionHandle = std::unique_ptr<_XDisplay, ConnectionRelease>;

// The other program's window a child window is drawn into, with its client size as last reported,
// watched on a connection of its own that goes with the run.
struct HostWatch {
    ConnectionHandle display;  // opened on first use
    std::uintptr_t window = 0;
    int width = 0;
    int height = 0;
    bool gone = false;
    // Not viewable (it or a window it lies in unmapped), or covered whole by other windows.
    bool unmapped = false;
    bool obscured = false;
    PlatformWindow* child = nullptr;
    // The desktop's background window made on `display` under a window manager
    // (x11_desktop_window.cpp), 0 where the root shows the background; it goes with `display`.
    std::uintptr_t desktop = 0;
    // While `trapping`, a failed request on `display` is only noted in `trapped`.
    bool trapping = false;
    bool trapped = false;
};

// Xlib's handlers of failed requests and of a broken connection, kept as plain function pointers
// so that Xlib's types stay out of this header.
using XlibHandler = void (*)();

struct Session {
    // From the start of the video to its end: the monitors are read and watched (RandR) and the
    // pointer asked on it. SDL 2 reads the monitors once and then notices only a monitor being
    // connected, and may keep the pointer's place cached.
    ConnectionHandle connection;
    bool randr = false;
    int randrEventBase = 0;
    // The run draws into another program's X window, so SDL must speak X11.
    bool drawsIntoHosts = false;
    // Every host ever drawn into: requests about it may fail long after it went (SDL and the GL
    // driver learn of it late), and such failures must not end the program (x11_hosts.cpp).
    std::vector<std::uintptr_t> formerHosts;
    // Xlib has one handler of failed requests per process, not per connection: ours is installed
    // with the first host connection and stays until the video ends.
    bool errorHandlerInstalled = false;
    XlibHandler previousErrorHandler = nullptr;
    // Replaced while the video runs: the end of a lost display (x11_connection_end.cpp).
    XlibHandler previousIOErrorHandler = nullptr;
    // What SIGPIPE did before the connections were watched (x11_connection.cpp).
    void (*previousPipeHandler)(int) = nullptr;
    // For the crash handler, which may read nothing but these: the own connection's socket and
    // the line that names its display, and what a crash did before (x11_connection.cpp).
    int connectionSocket = -1;
    char lostDisplayLine[160] = {};
    struct sigaction previousCrashActions[2] = {};
};

struct WindowPart : WindowSystemPart {
    // The window's X window, watched on the system's own connection once it is shown: unmapped,
    // or covered whole by other windows (x11_visibility.cpp).
    std::uintptr_t xWindow = 0;
    bool unmapped = false;
    bool obscured = false;
    // Under a Wayland compositor's X server: how many more times the full-screen state is asked
    // for, and when next (x11_xwayland_fullscreen.cpp).
    int fullScreenAskingsLeft = 0;
    Uint32 nextFullScreenAsking = 0;
};

}  // namespace sdlplatform::x11
