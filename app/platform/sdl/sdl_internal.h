// Records behind the handles of the SDL platform layer and the functions its files share with each
// other and with nothing else.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"
#include "app/platform/win32_api.h"

// Destroys an SDL window this layer created, with what SDL leaves of it in the display server.
struct SdlWindowRelease {
    void operator()(SDL_Window* window) const;
};
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowRelease>;

// Deletes a GL context through the display system that made it.
struct SdlContextRelease {
    void operator()(void* context) const;
};
using SdlContextHandle = std::unique_ptr<void, SdlContextRelease>;

struct PlatformModule {
    int unused = 0;
};

struct PlatformCursor {
    int unused = 0;
};

// A monitor, named by its place in the list of monitors (sdl_monitors.cpp), the primary first.
struct PlatformMonitor {
    int display = 0;
};

struct PlatformDeviceContext {
    PlatformWindow* window = nullptr;
    int pixelFormat = 0;
};

// What a display system keeps for one window or GL context beyond the common fields; each system
// defines its own in its folder, and only that system looks inside.
struct WindowSystemPart {
    virtual ~WindowSystemPart() = default;
};
struct ContextSystemPart {
    virtual ~ContextSystemPart() = default;
};

struct PlatformWindow {
    // The window's own SDL window, made when the window's visual is known: at SetPixelFormat, or
    // at ShowWindow for a window that never gets a pixel format. A window drawn on surfaces its
    // display system keeps for it has none.
    SdlWindowHandle sdlWindow;
    Uint32 sdlWindowId = 0;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    // The window's own device context, which GetDC hands out for the window's whole life.
    PlatformDeviceContext deviceContext;
    bool shown = false;
    // Its procedure refuses both the screen saver and the display's power saving (asked when the
    // window is shown): while such a window is there, they are held off.
    bool refusesIdle = false;
    // A test's input says that the window it draws in is hidden or minimised (platform_testing.h):
    // it reads as unseen until the input says it is shown again.
    bool reportedHidden = false;
    // Released first, while the common fields still stand.
    std::unique_ptr<WindowSystemPart> system;
};

struct PlatformGlContext {
    SdlContextHandle context;
    PlatformWindow* window = nullptr;
    std::unique_ptr<ContextSystemPart> system;
};

// The display system's part of a window or context, made on first use. A process speaks one
// display system, so every part is of the kind its system asks for.
template <typename Part, typename Owner>
Part& systemPart(Owner& owner) {
    if (owner.system == nullptr) {
        owner.system = std::make_unique<Part>();
    }
    return static_cast<Part&>(*owner.system);
}

namespace sdlplatform {

// Starts SDL's video subsystem on first use; false when there is no display to open.
bool ensureVideo();
bool videoStarted();
// The desktop's background, behind GetShellWindow (sdl_display_choice.cpp): opened before the video
// starts, whose display system it decides; false, with the reason on standard error, when there is
// no background to draw on.
bool openDesktopBackground();
HWND desktopBackground();
// Starts SDL's video with the driver of the desktop session and chooses the display system's
// table (sdl_display_choice.cpp).
bool startVideoDriver();
// A monitor's rectangles in the layer's screen coordinates, where the primary's top left is (0, 0).
struct Monitor {
    RECT bounds;
    RECT work;  // the part left free of panels
};
// The monitors now (sdl_monitors.cpp): the display system's, the primary first, at most as many as
// there are monitor handles; none without a display.
std::vector<Monitor> currentMonitors();

// True once when a test asked `call` to fail.
bool consumeFault(PlatformCall call);
// Runs what a test set to happen at this call; every operation named in PlatformCall starts with it.
void runTestActions(PlatformCall call);

// Makes the surfaces of `window` from its record, hidden, for the current GL attributes; those it
// had before are replaced. A child window has its host's from its creation on.
bool realiseWindow(PlatformWindow* window);
// The SDL window its GL contexts are made current on; null before it is realised, and for a
// window drawn on surfaces its display system makes without SDL.
SDL_Window* glSurfaceOf(const PlatformWindow& window);
// Whether the window has its surfaces.
bool isRealised(const PlatformWindow& window);
PlatformWindow* windowFromSdlId(Uint32 id);

// Makes `context` current on its window (sdl_gl.cpp).
bool bindContext(PlatformGlContext* context);
PlatformWindow* newestWindow();
PlatformWindow* findWindow(HWND window);
PlatformWindow* windowOfDeviceContext(HDC deviceContext);

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Display events that have reached the program but not yet SDL's queue are moved there, so that
// none is lost with a window that is about to go.
void collectPendingEvents();
// Drops the queued messages of a window that is going away.
void discardMessagesFor(HWND window);

// The GL side of a window that is being destroyed: its contexts become unusable.
void forgetContextsOf(PlatformWindow* window);

WPARAM virtualKeyFromSdl(SDL_Keycode key);
// The key symbol that gives the code; the first of the symbols that share one.
SDL_Keycode sdlKeyFromVirtualKey(WPARAM virtualKey);

// The cursor follows the cursor counter, and the screen saver whether a window refuses it.
void applyWindowPresence();

// The SDL user event that carries the display's power state (its value in `data1`) to the main
// thread, where it is posted to the windows that asked for it (sdl_display_state.cpp).
constexpr Sint32 kDisplayStateEvent = 1;
void tellDisplayState(DWORD value);
// The SDL user event that carries a test's word that the window `windowID` draws in is hidden
// (`data1` not null) or shown again.
constexpr Sint32 kHostSeenEvent = 2;

// Posts WM_DISPLAYCHANGE to every top-level window: the monitors have changed.
void tellWindowsDisplayChanged();

// A hang-up of the terminal or login session asks the program to close, as SIGTERM does; watched
// while the video runs (sdl_session_end.cpp).
void watchHangUp();
void stopWatchingHangUp();

}  // namespace sdlplatform
