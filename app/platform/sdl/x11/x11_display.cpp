// The X11 display system's table. Its monitors are RandR's, read on the system's own connection;
// X puts the screen's top left at (0, 0) wherever the primary monitor lies, so every position
// between the layer and X is moved by the primary's top left, which is the layer's (0, 0).
#include <algorithm>

#include "app/platform/sdl/x11/x11_internal.h"

namespace sdlplatform::x11 {

namespace {

// The primary's top left in X's coordinates: where the layer's (0, 0) lies.
POINT origin() {
    std::vector<RECT> randr;
    if (randrMonitors(&randr)) {
        return POINT{randr.front().left, randr.front().top};
    }
    return plain::displayOrigin();
}

std::vector<Monitor> monitors() {
    std::vector<RECT> randr;
    if (!randrMonitors(&randr)) {
        return plain::monitors();
    }
    const POINT primary{randr.front().left, randr.front().top};
    std::vector<Monitor> found;
    for (const RECT& rect : randr) {
        const RECT bounds{rect.left - primary.x, rect.top - primary.y, rect.right - primary.x,
                          rect.bottom - primary.y};
        found.push_back({bounds, bounds});
    }
    return found;
}

void start() {
    openConnection();
    watchMonitors();
}

void stop() {
    closeConnection();
    restoreErrorHandler();
}

void displaysChanged() {
    // RandR reports every change, SDL only some.
    if (!watchingMonitors()) {
        tellWindowsDisplayChanged();
    }
}

void pump() {
    pumpHostEvents();
    pumpMonitorEvents();
    followFullScreenRequests();
}

bool makeSurfaces(PlatformWindow* window) {
    return plain::makeWindow(window, origin(), 1.0F);
}

// Whether the window's rectangle is exactly one monitor's.
bool coversOneMonitor(const PlatformWindow& window) {
    const std::vector<Monitor> all = monitors();
    return std::any_of(all.begin(), all.end(), [&window](const Monitor& monitor) {
        return monitor.bounds.left == window.x && monitor.bounds.top == window.y &&
               monitor.bounds.right - monitor.bounds.left == window.clientWidth &&
               monitor.bounds.bottom - monitor.bounds.top == window.clientHeight;
    });
}

void show(PlatformWindow* window, bool raise) {
    plain::show(window, raise);
    watchVisibility(window);
    // Asked once the window manager has mapped the window: weston's does not take the state from
    // a window it has not mapped yet (and may not have taken it in even then).
    if ((window->style & WS_POPUP) != 0 && underWaylandCompositor() && coversOneMonitor(*window)) {
        askForFullScreen(window);
    }
}

void place(PlatformWindow* window, const RECT&) {
    plain::placeAt(window, origin());
}

POINT position(const PlatformWindow& window) {
    return plain::positionFrom(window, origin());
}

bool pointerOnScreen(POINT* position) {
    if (!pointer(position) && !plain::sdlPointer(position)) {
        return false;
    }
    const POINT primary = origin();
    *position = POINT{position->x - primary.x, position->y - primary.y};
    return true;
}

}  // namespace

const DisplaySystem kDisplay = [] {
    DisplaySystem table{};
    table.start = start;
    table.stop = stop;
    table.finish = stopWatchingConnectionEnd;
    table.monitors = monitors;
    table.displaysChanged = displaysChanged;
    table.pump = pump;
    table.makeSurfaces = makeSurfaces;
    table.glSurface = plain::ownSurface;
    table.showsSurface = plain::noOtherSurface;
    table.show = show;
    table.hide = plain::hide;
    table.place = place;
    table.position = position;
    table.followsSurfaceSize = plain::alwaysFollows;
    table.fitContext = plain::nothingToFit;
    table.drawIntoArea = plain::whereItLies;
    table.copyBetweenDrawables = plain::oneDrawable;
    table.areaSeen = areaSeen;
    table.present = plain::present;
    table.destroySurface = destroySurface;
    table.isHostWindow = isHostWindow;
    table.hostClientRect = hostClientRect;
    table.adoptHost = adoptHost;
    table.forgetHost = forgetHost;
    table.pointer = pointerOnScreen;
    table.endIfConnectionLost = plain::nothingFor;
    table.ownsSurfaces = plain::noOwnSurfaces;
    table.createContext = plain::createSdlContext;
    table.makeCurrent = plain::makeSdlContextCurrent;
    table.deleteContext = plain::deleteSdlContext;
    return table;
}();

}  // namespace sdlplatform::x11
