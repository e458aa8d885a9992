// The display-system seam of the SDL backend: what differs between the display systems SDL's video
// drivers speak, as one table of functions that each system fills (x11/, wayland/, and plain SDL
// for any other driver, such as the offscreen one the tests use). The table is chosen once when
// the video starts (sdl_display_choice.cpp); the files that implement the Win32 calls only call
// through it. Each system value-initialises its table and sets every slot by its name, so that a
// slot added or moved cannot take a neighbour's function.
#pragma once

#include <vector>

#include "app/platform/sdl/sdl_internal.h"

namespace sdlplatform {

struct DisplaySystem {
    // Right after SDL's video has started on the system; `stop` runs before SDL's video quits
    // (which closes SDL's connection), `finish` after it.
    void (*start)();
    void (*stop)();
    void (*finish)();

    // The monitors now, the primary first, in the layer's screen coordinates: the primary's top
    // left is (0, 0). Empty when there is none to ask.
    std::vector<Monitor> (*monitors)();
    // An event of SDL's about its displays: the system tells the windows of a change it has not
    // heard of on its own.
    void (*displaysChanged)();
    // Reads what the system's own connections have to say and does what is due; at every look at
    // the events.
    void (*pump)();

    // Makes the surfaces of a top-level window from its record, hidden, for the current GL
    // attributes; those it had before are replaced.
    bool (*makeSurfaces)(PlatformWindow* window);
    // The SDL window the window's GL contexts are made current on; null before it has surfaces.
    SDL_Window* (*glSurface)(const PlatformWindow& window);
    // Whether SDL's window `id` is one of the surfaces the system keeps for the window besides its
    // own SDL window.
    bool (*showsSurface)(const PlatformWindow& window, Uint32 id);
    void (*show)(PlatformWindow* window, bool raise);
    void (*hide)(PlatformWindow* window);
    // The window's record has the rectangle it moved to from `before`; its surfaces follow.
    void (*place)(PlatformWindow* window, const RECT& before);
    // Where the window's top left is on the screen now.
    POINT (*position)(const PlatformWindow& window);
    // Whether the window's size follows the size SDL reports for its GL surface.
    bool (*followsSurfaceSize)(const PlatformWindow& window);
    // A window's GL context has been made current on it: anything the system draws through
    // besides the surface is set up. False when that fails.
    bool (*fitContext)(PlatformGlContext* context);
    // Where a part of the window is drawn with its current context, and a copy between two of its
    // drawables (drawIntoWindowArea and copyBetweenWindowDrawables of platform.h).
    GlArea (*drawIntoArea)(PlatformWindow* window, const GlArea& area);
    bool (*copyBetweenDrawables)(PlatformWindow* window, const GlArea& from, const GlArea& to);
    // Whether anyone can see `area` of the window now (windowAreaSeen of platform.h).
    bool (*areaSeen)(PlatformWindow* window, const GlArea& area);
    // Shows what the current context drew into the window; false when nothing could be shown.
    bool (*present)(PlatformWindow* window);
    // Releases an SDL window with whatever the system leaves of it in the display server.
    void (*destroySurface)(SDL_Window* surface);

    // Other programs' windows, which a child window is drawn into (a screen-saver daemon's or a
    // settings dialog's); asked before the video starts, so the chooser answers for them then.
    bool (*isHostWindow)(HWND window);
    bool (*hostClientRect)(HWND window, RECT* rect);
    // Makes `child` draw straight into `host` and follows the host until `forgetHost`: its size,
    // and its end, which destroys the child.
    bool (*adoptHost)(PlatformWindow* child, HWND host);
    void (*forgetHost)(PlatformWindow* child);

    // Where the pointer is on the screen now.
    bool (*pointer)(POINT* position);
    // Ends the process (endWithLostDisplay) when the connection of `window` has failed; SDL
    // reports that only as a quit, if at all.
    void (*endIfConnectionLost)(PlatformWindow* window);

    // Whether the window is drawn on surfaces the system makes itself, without SDL (the Wayland
    // desktop background's), which the GL contexts below are made current on.
    bool (*ownsSurfaces)(const PlatformWindow& window);
    // A GL context for the window's surfaces (null when none can be made); making one current on
    // the window, or none current with a null window or context; deleting one.
    void* (*createContext)(PlatformWindow* window);
    bool (*makeCurrent)(PlatformWindow* window, void* context);
    void (*deleteContext)(void* context);
};

// The table of the display system the video runs on; before the video starts, the one that
// another program's window is asked about through (it can only be an X window).
const DisplaySystem& displaySystem();

// The rows of plain SDL, which the systems share where they behave alike (sdl_plain_display.cpp).
namespace plain {
extern const DisplaySystem kDisplay;
// SDL's displays, from display 0's top left, which is where `displayOrigin` says in SDL's
// coordinates.
std::vector<Monitor> monitors();
POINT displayOrigin();
// An SDL window for `window` at its place, the layer's (0, 0) being `origin` in SDL's coordinates,
// sized in SDL's units (`pixelsPerUnit` pixels each).
bool makeWindow(PlatformWindow* window, POINT origin, float pixelsPerUnit);
// Where the window's own SDL window is, and moving it there, with the layer's (0, 0) at `origin`.
POINT positionFrom(const PlatformWindow& window, POINT origin);
void placeAt(PlatformWindow* window, POINT origin);
SDL_Window* ownSurface(const PlatformWindow& window);
bool noOtherSurface(const PlatformWindow& window, Uint32 id);
void show(PlatformWindow* window, bool raise);
void hide(PlatformWindow* window);
bool present(PlatformWindow* window);
bool sdlPointer(POINT* position);
bool noHost(HWND window);
bool noHostRect(HWND window, RECT* rect);
bool adoptNoHost(PlatformWindow* child, HWND host);
void forgetNoHost(PlatformWindow* child);
void nothing();
void nothingFor(PlatformWindow* window);
bool nothingToFit(PlatformGlContext* context);
// A window of one drawable: every part of it is drawn where it lies, and copied within it.
GlArea whereItLies(PlatformWindow* window, const GlArea& area);
bool oneDrawable(PlatformWindow* window, const GlArea& from, const GlArea& to);
bool alwaysFollows(const PlatformWindow& window);
bool alwaysSeen(PlatformWindow* window, const GlArea& area);
// SDL's GL contexts, on the SDL window glSurfaceOf gives.
bool noOwnSurfaces(const PlatformWindow& window);
void* createSdlContext(PlatformWindow* window);
bool makeSdlContextCurrent(PlatformWindow* window, void* context);
void deleteSdlContext(void* context);
}  // namespace plain

// The tables of the systems (x11/x11_display.cpp, wayland/wayland_display.cpp).
namespace x11 {
extern const DisplaySystem kDisplay;
// The desktop's background (x11/x11_desktop_window.cpp): where a window manager runs, a desktop
// window of the program's own, below every other window, made here; the root window elsewhere.
// False, with the reason on standard error, when the window cannot be made.
bool openBackground();
}  // namespace x11
namespace wayland {
extern const DisplaySystem kDisplay;
// Whether the compositor can take the program's windows: it offers a seat and xdg-shell
// (wayland/wayland_probe.cpp); asked before SDL's driver is started on it.
bool compositorFits();
// The desktop's background (wayland/wayland_background*.cpp): the windows are children of the
// shell's window, drawn on the compositor's background layer over a connection of the program's
// own, which `openBackground` opens (false, with the reason on standard error, when the compositor
// has no such layer); SDL runs its display-less driver beside it.
extern const DisplaySystem kBackgroundDisplay;
bool openBackground();
}  // namespace wayland

// The display session ending from outside (sdl_session_end.cpp): tells every window WM_ENDSESSION
// and ends the process with 1 without touching the display again. Safe from any thread; the first
// caller ends the process.
[[noreturn]] void endWithLostDisplay(const char* name);

}  // namespace sdlplatform
