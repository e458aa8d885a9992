// The X server's monitors through RandR, on the X11 display system's own connection: SDL 2 reads
// them once and then notices only a monitor being connected, not one moved, resized or switched
// off. A change reaches every top-level window as WM_DISPLAYCHANGE, as on Windows.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "app/platform/sdl/x11/x11_internal.h"

namespace {

using sdlplatform::session;

Display* watchedDisplay() {
    return session.x11.randr ? session.x11.connection.get() : nullptr;
}

}  // namespace

namespace sdlplatform::x11 {

void watchMonitors() {
    Display* display = session.x11.connection.get();
    int errorBase = 0;
    if (display == nullptr || XRRQueryExtension(display, &session.x11.randrEventBase, &errorBase) == False) {
        return;
    }
    session.x11.randr = true;
    XRRSelectInput(display, DefaultRootWindow(display),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    XFlush(display);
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
    // The connection also watches the windows' visibility, with or without RandR.
    Display* display = session.x11.connection.get();
    if (display == nullptr) {
        return;
    }
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        followVisibility(event);
        if (!session.x11.randr) {
            continue;
        }
        XRRUpdateConfiguration(&event);
        changed = changed || event.type == session.x11.randrEventBase + RRScreenChangeNotify ||
                  event.type == session.x11.randrEventBase + RRNotify;
    }
    if (changed) {
        tellWindowsDisplayChanged();
    }
}

}  // namespace sdlplatform::x11
