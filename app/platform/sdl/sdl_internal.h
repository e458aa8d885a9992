// Records behind the handles of the SDL platform layer and the functions its files share with each
// other and with nothing else.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/platform_testing.h"
#include "app/platform/win32_api.h"

// Destroys an SDL window this layer created, with what SDL leaves of it in the display server.
struct SdlWindowRelease {
    void operator()(SDL_Window* window) const;
};
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowRelease>;

struct SdlContextRelease {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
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

// One output's full-screen surface of a window that covers several Wayland outputs.
struct OutputSurface {
    // Null for the first output, whose surface is the window's `sdlWindow`.
    SdlWindowHandle window;
    Uint32 id = 0;
    // The output's part of the window's client area, counted from its top left.
    RECT area{};
};

struct PlatformWindow {
    // Made when the window's visual is known: at SetPixelFormat, or at ShowWindow for a window
    // that never gets a pixel format.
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
    // A child window drawn straight into its host, another program's X window, in place of a
    // window of its own; 0 for the program's own windows.
    std::uintptr_t foreignWindow = 0;
    // Its procedure refuses both the screen saver and the display's power saving (asked when the
    // window is shown): while such a window is there, they are held off.
    bool refusesIdle = false;
    // Under a Wayland compositor's X server: how many more times the full-screen state is asked
    // for, and when next (sdl_xwayland_fullscreen.cpp).
    int fullScreenAskingsLeft = 0;
    Uint32 nextFullScreenAsking = 0;
    // A window over several Wayland outputs has one surface on each, the first its `sdlWindow`;
    // empty for every other window.
    std::vector<OutputSurface> outputs;
};

struct PlatformGlContext {
    SdlContextHandle context;
    PlatformWindow* window = nullptr;
    // Where a window over several outputs is drawn, before each output's part is copied to its
    // surface; it and its colour buffer go with the context, or when the window's size changes.
    unsigned int framebuffer = 0;
    unsigned int colourBuffer = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
};

namespace sdlplatform {

// Starts SDL's video subsystem on first use; false when there is no display to open.
bool ensureVideo();
bool videoStarted();
// Starts SDL's video with the driver of the desktop session (sdl_video_driver.cpp).
bool startVideoDriver();
// Whether the Wayland compositor can take the program's windows: it offers a seat and xdg-shell.
bool waylandCompositorFits();
// Whether the windows are the Wayland compositor's own, not X windows.
bool onWayland();
// Whether they are X windows of a Wayland compositor's X server (Xwayland), placed by its window
// manager, which has no other way than the full-screen state to cover an output.
bool x11UnderWaylandCompositor();
// Asks the window manager of a Wayland compositor's X server for the window's full-screen state,
// and again from the message calls until the window has it (sdl_xwayland_fullscreen.cpp).
void askForFullScreen(PlatformWindow* window);
void followFullScreenRequests();
// A display's rectangle in the layer's screen coordinates (sdl_monitors.cpp), and its pixels per
// unit of SDL's window sizes (more than 1 on a scaled Wayland output).
bool displayRect(int display, RECT* rect);
float displayScale(int display);

// True once when a test asked `call` to fail.
bool consumeFault(PlatformCall call);
// Runs what a test set to happen at this call; every operation named in PlatformCall starts with it.
void runTestActions(PlatformCall call);

// Makes the SDL window of `window` from its record, hidden, for the current GL attributes; an
// SDL window it had before is replaced.
bool realiseWindow(PlatformWindow* window);
PlatformWindow* windowFromSdlId(Uint32 id);

// A full-screen window on Wayland (sdl_output_surfaces.cpp): one full-screen surface on each
// output that the window's rectangle covers, hidden.
bool drawsOnOutputSurfaces(const PlatformWindow& window);
bool realiseOutputSurfaces(PlatformWindow* window);
// The window's rectangle or the outputs under it changed: its surfaces are made again for the
// outputs it covers now, shown if it was, with its current GL context made current on them.
bool coverOutputsAgain(PlatformWindow* window);
// Every SDL window that shows `window`: its own, or one per output.
std::vector<SDL_Window*> surfacesOf(const PlatformWindow& window);
// For a window over several outputs: draws go to the context's framebuffer of the window's size
// while it is current, and the buffer swap copies each output's part to its surface and shows it.
// Called as the context becomes current: the framebuffer follows the window's size, and goes
// when the window covers one output again.
bool fitOutputsFramebuffer(PlatformGlContext* context);
bool showOnOutputs(PlatformWindow* window);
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

// Other programs' windows (sdl_host.cpp): a number not of the program's own windows names an X
// window; the desktop window stands for the root window.
bool isHostWindow(HWND window);
std::uintptr_t hostXWindow(HWND window);
bool hostClientRect(HWND window, RECT* rect);
// Follows the host of `child` until forgetHost: its size, and its end, which destroys `child`.
bool watchHost(HWND host, PlatformWindow* child);
void forgetHost(PlatformWindow* child);
void pumpHostEvents();
// Puts back Xlib's handler of failed requests that the layer's replaced; at shutdown.
void restoreXErrorHandler();
// The X server's monitors (sdl_randr.cpp), watched from the start of the video on X11: the
// primary first, false where RandR cannot say; a change posts WM_DISPLAYCHANGE to the top-level
// windows.
void watchMonitors();
bool randrMonitors(std::vector<RECT>* monitors);
void pumpMonitorEvents();
bool watchingMonitors();
// Posts WM_DISPLAYCHANGE to every top-level window: the monitors have changed.
void tellWindowsDisplayChanged();

// The display session ending from outside (sdl_session_end.cpp): a broken connection to the
// display tells every window WM_ENDSESSION and ends the process with 1 without touching the
// display again; a hang-up asks the program to close, as SIGTERM does. Watched while the video
// runs.
void watchSessionEnd();
void stopWatchingSessionEnd();
// Ends the process that way when the Wayland connection of `window` has failed; SDL reports
// that as a quit.
void endIfDisplayLost(PlatformWindow* window);
// Watches the Wayland connection of `window` from a thread of its own, which ends the process
// that way when the compositor hangs up and this thread does not notice; nothing on X11. Stopped
// before SDL closes the connection.
void watchDisplayConnection(PlatformWindow* window);
void stopWatchingDisplayConnection();
// Where the pointer is on the screen now; false without an X display.
bool pointerPosition(POINT* position);

}  // namespace sdlplatform
