// Destroying an SDL window together with the X colormap that SDL 2's X11 driver makes for every
// window it creates and never frees: without this each rebuilt window would leave one behind in
// the X server for as long as the program runs.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "app/platform/sdl/x11/x11_internal.h"

void sdlplatform::x11::destroySurface(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Display* display = nullptr;
    Colormap colormap = None;
    // Another program's window, drawn into (SDL_CreateWindowFrom), keeps its colormap.
    const bool foreign = (SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0;
    if (!foreign && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
            attributes.colormap != DefaultColormapOfScreen(attributes.screen)) {
            display = info.info.x11.display;
            colormap = attributes.colormap;
        }
    }
    SDL_DestroyWindow(window);
    if (display != nullptr) {
        XFreeColormap(display, colormap);
        XFlush(display);
    }
}
