// Everything the SDL platform layer keeps between calls, in one place: the run's records, which a
// reset replaces with one assignment, and the session with SDL and the display system, which only
// shutdown ends.
#pragma once

#include <strings.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/platform/sdl/display_system.h"
#include "app/platform/sdl/sdl_internal.h"
#include "app/platform/sdl/wayland/wayland_state.h"
#include "app/platform/sdl/x11/x11_state.h"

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

struct PlatformState {
    // Members are released in this order when the state is replaced: GL contexts before the
    // windows they draw to.
    std::vector<std::unique_ptr<PlatformGlContext>> contexts;
    PlatformGlContext* currentContext = nullptr;
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    // After the windows: a child drawn into a host goes before the connection watching it.
    x11::HostWatch x11Host;
    std::map<std::string, WindowClass, CaseInsensitiveLess> windowClasses;
    std::deque<MSG> queue;
    // The windows that asked to be told the display's power state.
    std::vector<HWND> displayStateWatchers;
    int cursorCounter = 0;
    int swaps = 0;
    // Why the last window, pixel format or GL context could not be made; empty when one was.
    std::string windowFailure;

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
    // Monitors a test has the display report in place of its own, while not empty.
    std::vector<Monitor> testMonitors;
    // Displays whose modes a test hides (hideTestDisplayModes), and whether the desktop mode too.
    std::map<int, bool> hiddenDisplayModes;
};

// SDL's part of the session.
struct SdlSession {
    bool videoRunning = false;
    // Chosen when the video starts.
    const DisplaySystem* system = nullptr;
    // The GL library stays loaded from start to shutdown: SDL would otherwise load it again for
    // each new window and leave a colormap in the X server every time.
    bool glLibraryLoaded = false;
    // SDL's words when it could not load it.
    std::string glLibraryError;
    // Where message boxes go is the test binary's choice for its whole run.
    bool capturingBoxes = false;
    bool handlingHangUp = false;
};

// Lasts from the first window to shutdownPlatform; a reset keeps it, since SDL keeps running.
// Each display system keeps its part, untouched where another one runs.
struct Session {
    SdlSession sdl;
    x11::Session x11;
    wayland::Session wayland;
};

extern PlatformState state;
extern Session session;

// Handles whose identity is all that matters; they never change.
extern PlatformModule thisModule;
extern PlatformWindow desktopWindow;
// The desktop's background: a Wayland compositor's background layer, or an X window
// (x11/x11_desktop_window.cpp).
extern PlatformWindow shellWindow;
extern PlatformCursor arrowCursor;
// One per display SDL can report, the display's index in each; displays beyond the last are not
// reported.
extern std::array<PlatformMonitor, 16> monitorHandles;

}  // namespace sdlplatform
