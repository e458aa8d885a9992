// The desktop's background on X11. Where no window manager runs, the root window shows it. Under a
// window manager the root is hidden by the manager's own windows or a desktop environment's desktop
// window, and a program drawing there fights them: the background is a window of the program's
// own, of the desktop type, which the manager keeps below every other window on every workspace,
// out of the task bar and the pager, and never gives the keyboard. It is made on the run's
// connection for other programs' windows and goes with that connection; the wallpaper is drawn
// straight into it as into any host's window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "app/platform/sdl/x11/x11_internal.h"

namespace {

using sdlplatform::state;

// The window a window property names, or 0 when the window or the property does not exist.
Window windowNamedBy(Display* display, Window window, Atom property) {
    XSync(display, False);
    state.x11Host.trapping = true;
    state.x11Host.trapped = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data);
    XSync(display, False);
    state.x11Host.trapping = false;
    Window named = 0;
    if (status == Success && !state.x11Host.trapped && data != nullptr && type == XA_WINDOW && format == 32 &&
        count == 1) {
        named = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

// A window manager that follows the desktop conventions (EWMH) names a window of its own on the
// root, which names itself: a manager that has ended leaves the root's property behind, naming a
// window that is gone.
bool windowManagerRuns(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window named = windowNamedBy(display, DefaultRootWindow(display), check);
    return named != 0 && windowNamedBy(display, named, check) == named;
}

void setAtoms(Display* display, Window window, const char* property, const char* const* names, int count) {
    Atom atoms[8];
    for (int index = 0; index < count; ++index) {
        atoms[index] = XInternAtom(display, names[index], False);
    }
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

// What the window manager is told before the window is mapped, which is when it reads it.
void describeAsDesktop(Display* display, Window window) {
    const char* const type[] = {"_NET_WM_WINDOW_TYPE_DESKTOP"};
    setAtoms(display, window, "_NET_WM_WINDOW_TYPE", type, 1);
    const char* const states[] = {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                                  "_NET_WM_STATE_SKIP_PAGER"};
    setAtoms(display, window, "_NET_WM_STATE", states, 4);
    const long everyWorkspace = 0xFFFFFFFF;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&everyWorkspace), 1);
    // No keyboard: the input hint says the window takes none, and without WM_PROTOCOLS it offers
    // no WM_TAKE_FOCUS that would ask for it anyway.
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display, window, &hints);
    XStoreName(display, window, "Prismhollow");
    XClassHint names{const_cast<char*>("prismhollow"), const_cast<char*>("Prismhollow")};
    XSetClassHint(display, window, &names);
}

}  // namespace

namespace sdlplatform::x11 {

bool openBackground() {
    Display* display = hostConnection();
    if (display == nullptr || state.x11Host.desktop != 0 || !windowManagerRuns(display)) {
        // Without a display, asking about the background says there is none.
        return true;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    state.x11Host.trapping = true;
    state.x11Host.trapped = false;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned int>(DisplayWidth(display, screen)),
        static_cast<unsigned int>(DisplayHeight(display, screen)), 0, CopyFromParent, InputOutput,
        CopyFromParent, CWBackPixel, &attributes);
    describeAsDesktop(display, window);
    XMapWindow(display, window);
    XSync(display, False);
    state.x11Host.trapping = false;
    if (state.x11Host.trapped) {
        std::fprintf(stderr, "prismhollow: the X server could not make the desktop's background window\n");
        return false;
    }
    state.x11Host.desktop = window;
    return true;
}

std::uintptr_t backgroundWindow(_XDisplay* display) {
    return state.x11Host.desktop != 0 ? state.x11Host.desktop : DefaultRootWindow(display);
}

}  // namespace sdlplatform::x11
