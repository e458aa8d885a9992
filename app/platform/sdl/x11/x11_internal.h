// The functions the X11 display system's files share with each other and with nothing else.
#pragma once

#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace sdlplatform::x11 {

// The session's own connection (x11_connection.cpp): opened when the video starts, with the end
// of a lost connection watched from then on; closed when it stops.
void openConnection();
void closeConnection();
void stopWatchingConnectionEnd();
bool pointer(POINT* position);

// The monitors (x11_randr.cpp), in X's coordinates, the primary first; false where RandR cannot
// say. Their changes, read at every look at the events, post WM_DISPLAYCHANGE.
void watchMonitors();
bool watchingMonitors();
bool randrMonitors(std::vector<RECT>* monitors);
void pumpMonitorEvents();

// Other programs' windows (x11_hosts.cpp).
bool isHostWindow(HWND window);
bool hostClientRect(HWND window, RECT* rect);
bool adoptHost(PlatformWindow* child, HWND host);
void forgetHost(PlatformWindow* child);
void pumpHostEvents();
// The run's connection for them, opened on first use; null without a display. While its
// HostWatch is `trapping`, a failed request on it is only noted.
_XDisplay* hostConnection();
// Puts the layer's handler of failed requests in place of Xlib's, once.
void installErrorHandler();
// Puts back Xlib's handler of failed requests that the layer's replaced.
void restoreErrorHandler();

// The desktop's background (x11_desktop_window.cpp): under a window manager a desktop window of
// the run's own, made by openBackground (display_system.h); the root window elsewhere.
std::uintptr_t backgroundWindow(_XDisplay* display);

// Under a Wayland compositor's X server (Xwayland), whose window manager places every window
// itself and has no other way than the full-screen state to cover an output
// (x11_xwayland_fullscreen.cpp).
bool underWaylandCompositor();
// Asks for the window's full-screen state, and again from the message calls until the window has
// it.
void askForFullScreen(PlatformWindow* window);
void followFullScreenRequests();

// Whether the windows drawn into can be seen (x11_visibility.cpp): the program's own, watched on
// the system's own connection from when it is shown, and a host's, watched with it. Under a
// compositing manager every window reads as seen.
void watchVisibility(PlatformWindow* window);
void followVisibility(const union _XEvent& event);
bool areaSeen(PlatformWindow* window, const GlArea& area);

// Destroys an SDL window with the colormap SDL made for it (x11_colormap_release.cpp).
void destroySurface(SDL_Window* surface);

}  // namespace sdlplatform::x11
