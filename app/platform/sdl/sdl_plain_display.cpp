// The display system of any SDL video driver without one of its own (the offscreen driver the
// tests draw with, say): SDL's displays, display 0 the primary, and one SDL window per window. The
// systems with tables of their own take the rows in which they behave the same.
#include <algorithm>
#include <cmath>

#include "app/platform/sdl/sdl_state.h"

namespace sdlplatform::plain {

namespace {

constexpr DWORD kThickFrame = 0x00040000;

// SDL gives a corner and a size, RECT wants edges: x 1920 and width 1280 with an origin of 1920
// become left 0 and right 1280.
RECT rectOf(const SDL_Rect& rect, const SDL_Point& origin) {
    return RECT{rect.x - origin.x, rect.y - origin.y, rect.x - origin.x + rect.w, rect.y - origin.y + rect.h};
}

// SDL's global position is shifted by display 0's corner, so that it can be compared with the
// rectangles from monitors().
bool pointerOnScreen(POINT* position) {
    sdlPointer(position);
    const POINT origin = displayOrigin();
    *position = POINT{position->x - origin.x, position->y - origin.y};
    return true;
}

// A scale of 1 makes SDL's units and pixels the same here, which placeAt relies on too, since it
// passes sizes on undivided.
bool makeOwnWindow(PlatformWindow* window) {
    return makeWindow(window, displayOrigin(), 1.0F);
}

POINT ownPosition(const PlatformWindow& window) {
    return positionFrom(window, displayOrigin());
}

// The rectangle is ignored: place and size come from the window's own fields, which must be up to
// date before the call.
void placeOwnWindow(PlatformWindow* window, const RECT&) {
    placeAt(window, displayOrigin());
}

}  // namespace

// When SDL cannot tell the bounds, the origin is 0, 0 and positions pass through unshifted.
POINT displayOrigin() {
    SDL_Rect primary;
    return SDL_GetDisplayBounds(0, &primary) == 0 ? POINT{primary.x, primary.y} : POINT{0, 0};
}

std::vector<Monitor> monitors() {
    // Coordinates from display 0's top left, which SDL's drivers may place elsewhere.
    SDL_Rect primary;
    if (SDL_GetDisplayBounds(0, &primary) != 0) {
        return {};
    }
    const SDL_Point origin{primary.x, primary.y};
    std::vector<Monitor> found;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            continue;
        }
        // Where SDL has no usable area to report, the whole display counts as the work area.
        const bool knowsPanels = SDL_GetDisplayUsableBounds(display, &usable) == 0;
        found.push_back({rectOf(bounds, origin), rectOf(knowsPanels ? usable : bounds, origin)});
    }
    return found;
}

// The window is created hidden, and show() makes it visible later. Only the sizes are divided by
// pixelsPerUnit; the position and origin are added as they are, so they must be in SDL's units
// already. On failure the record is left unchanged and the result is false.
bool makeWindow(PlatformWindow* window, POINT origin, float pixelsPerUnit) {
    // High DPI: on a scaled output the window's GL drawable has the output's real pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if ((window->style & WS_POPUP) != 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((window->style & kThickFrame) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if ((window->exStyle & WS_EX_TOPMOST) != 0) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    // Sizes are pixels; SDL's window sizes are in its units.
    const auto units = [pixelsPerUnit](int pixels) {
        // Rounded to the nearest unit and never below 1: at 2 pixels per unit, 1001 pixels give
        // 500.5 and so 501, while 0 pixels still give 1.
        return std::max(static_cast<int>(std::lround(static_cast<float>(pixels) / pixelsPerUnit)), 1);
    };
    SdlWindowHandle created(SDL_CreateWindow(window->title.c_str(), window->x + origin.x,
                                             window->y + origin.y, units(window->clientWidth),
                                             units(window->clientHeight), flags));
    if (created == nullptr) {
        return false;
    }
    // The ID is read first, because the next line moves the window out of created.
    window->sdlWindowId = SDL_GetWindowID(created.get());
    window->sdlWindow = std::move(created);
    return true;
}

// Undoes the shift that makeWindow and placeAt apply: a window at x 100 with an origin of 1920
// stands at 2020 for SDL and is reported as 100 again. Before there is an SDL window, the recorded
// position is the answer, and it needs no shift.
POINT positionFrom(const PlatformWindow& window, POINT origin) {
    if (window.sdlWindow == nullptr) {
        return POINT{window.x, window.y};
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window.sdlWindow.get(), &x, &y);
    return POINT{x - origin.x, y - origin.y};
}

void placeAt(PlatformWindow* window, POINT origin) {
    SDL_SetWindowPosition(window->sdlWindow.get(), window->x + origin.x, window->y + origin.y);
    // SDL refuses a width or height below 1, so an empty client area becomes one unit.
    SDL_SetWindowSize(window->sdlWindow.get(), std::max(window->clientWidth, 1),
                      std::max(window->clientHeight, 1));
}

SDL_Window* ownSurface(const PlatformWindow& window) {
    return window.sdlWindow.get();
}

bool noOtherSurface(const PlatformWindow&, Uint32) {
    return false;
}

void show(PlatformWindow* window, bool raise) {
    SDL_ShowWindow(window->sdlWindow.get());
    // Raising also asks for the input focus, so it is left to the caller.
    if (raise) {
        SDL_RaiseWindow(window->sdlWindow.get());
    }
}

void hide(PlatformWindow* window) {
    SDL_HideWindow(window->sdlWindow.get());
}

bool present(PlatformWindow* window) {
    SDL_GL_SwapWindow(window->sdlWindow.get());
    return true;
}

bool sdlPointer(POINT* position) {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *position = POINT{x, y};
    return true;
}

// No handle counts as a host here, so asking for a host's rectangle and adopting one fail as well,
// and the rectangle is not written.
bool noHost(HWND) {
    return false;
}

bool noHostRect(HWND, RECT*) {
    return false;
}

bool adoptNoHost(PlatformWindow*, HWND) {
    return false;
}

void forgetNoHost(PlatformWindow*) {}

void nothing() {}

void nothingFor(PlatformWindow*) {}

bool nothingToFit(PlatformGlContext*) {
    return true;
}

GlArea whereItLies(PlatformWindow*, const GlArea& area) {
    return area;
}

bool oneDrawable(PlatformWindow*, const GlArea&, const GlArea&) {
    return false;
}

bool alwaysFollows(const PlatformWindow&) {
    return true;
}

bool alwaysSeen(PlatformWindow*, const GlArea&) {
    return true;
}

// With this answer tellWindowsDisplayChanged passes over child windows and posts only to the
// others.
bool noOwnSurfaces(const PlatformWindow&) {
    return false;
}

// Null when SDL could not create the context; when it succeeds, SDL also makes the new context
// current.
void* createSdlContext(PlatformWindow* window) {
    return SDL_GL_CreateContext(glSurfaceOf(*window));
}

// A null window passes a null surface, which together with a null context releases the current
// one. SDL reports success as 0, hence the comparison.
bool makeSdlContextCurrent(PlatformWindow* window, void* context) {
    return SDL_GL_MakeCurrent(window != nullptr ? glSurfaceOf(*window) : nullptr, context) == 0;
}

void deleteSdlContext(void* context) {
    SDL_GL_DeleteContext(context);
}

// An entry not assigned in this function keeps only DisplaySystem's default, so a new one needs a
// row here before anything calls it through this table.
const DisplaySystem kDisplay = [] {
    DisplaySystem table{};
    table.start = nothing;
    table.stop = nothing;
    table.finish = nothing;
    table.monitors = monitors;
    table.displaysChanged = tellWindowsDisplayChanged;
    table.pump = nothing;
    table.makeSurfaces = makeOwnWindow;
    table.glSurface = ownSurface;
    table.showsSurface = noOtherSurface;
    table.show = show;
    table.hide = hide;
    table.place = placeOwnWindow;
    table.position = ownPosition;
    table.followsSurfaceSize = alwaysFollows;
    table.fitContext = nothingToFit;
    table.drawIntoArea = whereItLies;
    table.copyBetweenDrawables = oneDrawable;
    table.areaSeen = alwaysSeen;
    table.present = present;
    table.destroySurface = SDL_DestroyWindow;
    table.isHostWindow = noHost;
    table.hostClientRect = noHostRect;
    table.adoptHost = adoptNoHost;
    table.forgetHost = forgetNoHost;
    table.pointer = pointerOnScreen;
    table.endIfConnectionLost = nothingFor;
    table.ownsSurfaces = noOwnSurfaces;
    table.createContext = createSdlContext;
    table.makeCurrent = makeSdlContextCurrent;
    table.deleteContext = deleteSdlContext;
    return table;
}();

}  // namespace sdlplatform::plain
