// The X server's monitors through RandR, on an X connection of the layer's own: SDL 2 reads them
// once and then notices only a monitor being connected, not one moved, resized or switched off.
// A change reaches every top-level window as WM_DISPLAYCHANGE, as on Windows.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::session;

Display* watchedDisplay() {
    return session.monitorWatch.display.get();
}

}  // namespace

namespace sdlplatform {

void watchMonitors() {
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        return;
    }
    MonitorWatch& watch = session.monitorWatch;
    watch.display.reset(XOpenDisplay(nullptr));
    int errorBase = 0;
    if (watch.display == nullptr ||
        XRRQueryExtension(watch.display.get(), &watch.eventBase, &errorBase) == False) {
        watch.display.reset();
        return;
    }
    XRRSelectInput(watch.display.get(), DefaultRootWindow(watch.display.get()),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(watch.display.get());
}

bool watchingMonitors() {
    return watchedDisplay() != nullptr;
}

bool randrMonitors(std::vector<RECT>* monitors) {
    Display* display = watchedDisplay();
    if (display == nullptr) {
        return false;
    }
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (found == nullptr) {
        return false;
    }
    monitors->clear();
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = found[i];
        const RECT rect{monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height};
        // The primary first; the rest in RandR's order.
        monitors->insert(monitor.primary != 0 ? monitors->begin() : monitors->end(), rect);
    }
    XRRFreeMonitors(found);
    return count > 0;
}

void pumpMonitorEvents() {
    Display* display = watchedDisplay();
    if (display == nullptr) {
        return;
    }
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XRRUpdateConfiguration(&event);
        changed = changed || event.type == session.monitorWatch.eventBase + RRScreenChangeNotify ||
                  event.type == session.monitorWatch.eventBase + RRNotify;
    }
    if (changed) {
        tellWindowsDisplayChanged();
    }
}

}  // namespace sdlplatform
