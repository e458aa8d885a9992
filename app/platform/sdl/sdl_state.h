// Everything the SDL platform layer keeps between calls, in one place: the run's records, which a
// reset replaces with one assignment, and the session with SDL itself, which only shutdown ends.
#pragma once

#include <strings.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/sdl/sdl_internal.h"

struct _XDisplay;  // Xlib's Display, declared here to keep Xlib's macros out of the layer

namespace sdlplatform {

struct WindowClass {
    WNDPROC procedure = nullptr;
    UINT style = 0;
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

struct TestAction {
    PlatformCall call;
    int callsLeft;
    void (*action)();
};

// The X connection the layer opens beside SDL's, to watch other programs' windows.
struct HostDisplayRelease {
    void operator()(_XDisplay* display) const;
};
using HostDisplayHandle = std::unique_ptr<_XDisplay, HostDisplayRelease>;

// The other program's window a child window is drawn into, with its client size as last reported.
struct HostWatch {
    HostDisplayHandle display;  // opened on first use
    std::uintptr_t window = 0;
    int width = 0;
    int height = 0;
    bool gone = false;
    PlatformWindow* child = nullptr;
    // While `trapping`, a failed request on `display` is only noted in `trapped`.
    bool trapping = false;
    bool trapped = false;
};

// The connection on which the layer reads the X server's monitors and hears of their changes
// (sdl_randr.cpp); none where the display is not X11 or lacks RandR.
struct MonitorWatch {
    HostDisplayHandle display;
    int eventBase = 0;
};

// Xlib's handler of failed requests, kept as a plain function pointer so that Xlib's types stay
// out of this header; sdl_host.cpp casts it back to Xlib's XErrorHandler before calling it.
using XlibErrorHandler = void (*)();
// Xlib's handler of a broken connection, kept the same way (sdl_session_end.cpp).
using XlibIOErrorHandler = void (*)();

// A thread that watches the Wayland connection for the compositor hanging up
// (sdl_session_end.cpp); stopped and joined when released.
struct DisplayConnectionWatch {
    int connection = -1;
    std::string displayName;
    std::atomic<bool> stopping{false};
    std::thread thread;

    DisplayConnectionWatch() = default;
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch(DisplayConnectionWatch&&) = delete;
    DisplayConnectionWatch& operator=(DisplayConnectionWatch&&) = delete;
    ~DisplayConnectionWatch() {
        stopping = true;
        if (thread.joinable()) {
            thread.join();
        }
    }
};

struct PlatformState {
    // Members are released in this order when the state is replaced: GL contexts before the
    // windows they draw to.
    std::vector<std::unique_ptr<PlatformGlContext>> contexts;
    PlatformGlContext* currentContext = nullptr;
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    // After the windows: a child drawn into a host goes before the connection watching it.
    HostWatch host;
    std::map<std::string, WindowClass, CaseInsensitiveLess> windowClasses;
    std::deque<MSG> queue;
    int cursorCounter = 0;
    int swaps = 0;

    // Test seams.
    std::multiset<PlatformCall> pendingFaults;
    std::vector<TestAction> testActions;
    bool manualCounter = false;
    std::int64_t manualFrequency = 0;
    std::int64_t manualValue = 0;
    std::vector<std::string> capturedBoxes;
    std::vector<std::uintptr_t> systemCommands;
    // Input still to be delivered later, which the reset cancels.
    std::vector<TestInputTimer> inputTimers;
};

// Lasts from the first window to shutdownPlatform; a reset keeps it, since SDL keeps running.
struct Session {
    bool videoRunning = false;
    // SDL's Wayland driver draws the windows (else its X11 driver, or a test's own).
    bool wayland = false;
    // The run draws into another program's X window, so SDL must speak X11.
    bool drawsIntoHosts = false;
    // The GL library stays loaded from start to shutdown: SDL would otherwise load it again for
    // each new window and leave a colormap in the X server every time.
    bool glLibraryLoaded = false;
    // Where message boxes go is the test binary's choice for its whole run.
    bool capturingBoxes = false;
    // Every host ever drawn into: requests about it may fail long after it went (SDL and the GL
    // driver learn of it late), and such failures must not end the program (sdl_host.cpp).
    std::vector<std::uintptr_t> formerHosts;
    // Xlib has one handler of failed requests per process, not per connection: the layer's is
    // installed with the first host connection and stays until shutdown puts back the one it
    // replaced.
    bool errorHandlerInstalled = false;
    XlibErrorHandler previousErrorHandler = nullptr;
    // Replaced while the video runs: the end of a lost display, and a hang-up.
    XlibIOErrorHandler previousIOErrorHandler = nullptr;
    bool handlingHangUp = false;
    // From the first window on Wayland until the video stops, before SDL closes the connection.
    std::unique_ptr<DisplayConnectionWatch> connectionWatch;
    MonitorWatch monitorWatch;
};

extern PlatformState state;
extern Session session;

// Handles whose identity is all that matters; they never change.
extern PlatformModule thisModule;
extern PlatformWindow desktopWindow;
extern PlatformCursor arrowCursor;
// One per display SDL can report, the display's index in each; displays beyond the last are not
// reported.
extern std::array<PlatformMonitor, 16> monitorHandles;

}  // namespace sdlplatform
