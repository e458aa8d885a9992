// The table of the Wayland desktop's background: the program's only windows are children of the
// shell's window (GetShellWindow), drawn on the compositor's background layer through the
// program's own connection (wayland_background*.cpp). SDL runs without a display of its own, for
// its events alone (the termination signal's quit).
#include "app/platform/sdl/wayland/wayland_background.h"

namespace sdlplatform::wayland {

namespace {

void finish() {
    session.wayland.background.reset();
}

std::vector<Monitor> monitors() {
    std::vector<Monitor> found;
    // Wayland tells no client where panels are.
    for (const BackgroundPlace& place : backgroundPlaces()) {
        found.push_back({place.rect, place.rect});
    }
    return found;
}

// Outputs that came or went: every window covers the outputs there are now, and hears of the
// change as a top-level window does.
void pump() {
    dispatchBackground(0);
    BackgroundConnection& connection = background();
    if (!connection.outputsChanged) {
        return;
    }
    connection.outputsChanged = false;
    for (const auto& window : state.windows) {
        if (drawsOnBackground(*window)) {
            coverBackground(window.get());
        }
    }
    tellWindowsDisplayChanged();
}

bool noSurfacesOfSdl(PlatformWindow*) {
    return false;
}

SDL_Window* noSdlSurface(const PlatformWindow&) {
    return nullptr;
}

void staysWhereItIs(PlatformWindow*, const RECT&) {}

POINT position(const PlatformWindow& window) {
    return POINT{window.x, window.y};
}

bool keepsItsSize(const PlatformWindow&) {
    return false;
}

bool isShellWindow(HWND window) {
    return window == &shellWindow;
}

bool shellClientRect(HWND window, RECT* rect) {
    if (!isShellWindow(window)) {
        return false;
    }
    *rect = RECT{0, 0, 0, 0};
    for (const BackgroundPlace& place : backgroundPlaces()) {
        rect->right = std::max(rect->right, place.rect.right);
        rect->bottom = std::max(rect->bottom, place.rect.bottom);
    }
    return true;
}

bool adoptShell(PlatformWindow* child, HWND host) {
    if (!isShellWindow(host)) {
        return false;
    }
    child->system = std::make_unique<BackgroundWindowPart>();
    coverBackground(child);
    return true;
}

void forgetShell(PlatformWindow* child) {
    child->system.reset();
}

// Its surfaces are on the background from the start, and never raised.
void shownAlready(PlatformWindow*, bool) {}

bool noPointer(POINT*) {
    return false;
}

void endIfLost(PlatformWindow*) {
    endIfBackgroundLost();
}

bool ownsSurfaces(const PlatformWindow& window) {
    return drawsOnBackground(window);
}

}  // namespace

const DisplaySystem kBackgroundDisplay = [] {
    DisplaySystem table{};
    table.start = plain::nothing;
    table.stop = plain::nothing;
    table.finish = finish;
    table.monitors = monitors;
    table.displaysChanged = plain::nothing;
    table.pump = pump;
    table.makeSurfaces = noSurfacesOfSdl;
    table.glSurface = noSdlSurface;
    table.showsSurface = plain::noOtherSurface;
    table.show = shownAlready;
    table.hide = plain::nothingFor;
    table.place = staysWhereItIs;
    table.position = position;
    table.followsSurfaceSize = keepsItsSize;
    table.fitContext = plain::nothingToFit;
    table.drawIntoArea = drawIntoBackgroundArea;
    table.copyBetweenDrawables = copyBetweenBackgroundSurfaces;
    // The swap waits for a surface the compositor asks for, so every area may be drawn.
    table.areaSeen = plain::alwaysSeen;
    table.present = presentOnBackground;
    table.destroySurface = SDL_DestroyWindow;
    table.isHostWindow = isShellWindow;
    table.hostClientRect = shellClientRect;
    table.adoptHost = adoptShell;
    table.forgetHost = forgetShell;
    table.pointer = noPointer;
    table.endIfConnectionLost = endIfLost;
    table.ownsSurfaces = ownsSurfaces;
    table.createContext = createBackgroundContext;
    table.makeCurrent = makeBackgroundContextCurrent;
    table.deleteContext = deleteBackgroundContext;
    return table;
}();

}  // namespace sdlplatform::wayland
