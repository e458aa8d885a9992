// The functions the Wayland display system's files share with each other and with nothing else.
#pragma once

#include <string>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace sdlplatform::wayland {

// An output as SDL lists it now (wayland_monitors.cpp): its name, which stays its own while it is
// there, and its rectangle in the layer's screen coordinates. Wayland gives outputs no shared
// coordinates and SDL measures them in the compositor's scaled units, so each output is measured
// in its real pixels and the outputs lie in a row, SDL's first display at (0, 0).
struct Output {
    int display = 0;
    std::string name;
    RECT rect{};
};
std::vector<Output> outputs();
std::vector<Monitor> monitors();
// Pixels per unit of SDL's window sizes on the display: more than 1 on a scaled output.
float pixelsPerUnit(int display);

// Full-screen windows (wayland_output_surfaces.cpp): whether the window is one, drawn on one
// full-screen surface per output its rectangle covers.
bool drawsOnOutputSurfaces(const PlatformWindow& window);
// Gives the window a surface on each output its rectangle covers now that has none, and takes
// away those of outputs it no longer covers or that are gone; the others stay as they are. New
// ones are shown if the window is; its current GL context stays current.
bool coverOutputs(PlatformWindow* window);
void dropOutputSurfaces(PlatformWindow* window);
const std::vector<OutputSurface>& outputSurfacesOf(const PlatformWindow& window);

// The framebuffer of a window over several outputs (wayland_outputs_framebuffer.cpp): draws go to
// a framebuffer of the window's size while its context is current, and the buffer swap copies
// each output's part to its surface and shows it. Fitted as the context becomes current: it
// follows the window's size, and goes when the window covers one output again.
bool fitOutputsFramebuffer(PlatformGlContext* context);
bool showOnOutputs(PlatformWindow* window);

// The connection (wayland_connection_watch.cpp): watched from a thread of its own from the first
// window on, and until `stopWatchingConnection`; a failed connection ends the process.
void watchConnection(PlatformWindow* window);
void stopWatchingConnection();
void endIfConnectionLost(PlatformWindow* window);

}  // namespace sdlplatform::wayland
