// The functions the Wayland display system's files share with each other and with nothing else.
#pragma once

#include <SDL_opengl.h>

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

// Drawing a window over several outputs (wayland_output_drawing.cpp): a part of the window on one
// output straight on its surface, one that crosses outputs in the framebuffer below; the buffer
// swap shows every surface. The rows of the display table.
GlArea drawIntoArea(PlatformWindow* window, const GlArea& area);
// An output's part of the window's client area, from its bottom left as GL counts.
GlArea glPartOf(const PlatformWindow& window, const OutputSurface& output);
bool copyBetweenDrawables(PlatformWindow* window, const GlArea& from, const GlArea& to);
bool showOnOutputs(PlatformWindow* window);

// The framebuffer calls of GL 3.0 (or ARB_framebuffer_object), which GL 1.1 has no names for;
// false when the context has none of them.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};
bool loadFramebufferCalls(FramebufferCalls* gl);

// The framebuffer of the window's size that a part crossing outputs is drawn into
// (wayland_outputs_framebuffer.cpp), which goes with the context. Fitted as the context becomes
// current: it goes when the window's size changes or it covers one output again. Binding makes it
// at the window's size when there is none; false when it cannot be made. The copy of an output's
// part goes to the surface the context is current on.
bool fitOutputsFramebuffer(PlatformGlContext* context);
bool bindOutputsFramebuffer(const FramebufferCalls& gl, PlatformGlContext* context);
void copyFramebufferPart(const FramebufferCalls& gl, const OutputsFramebuffer& buffer,
                         const PlatformWindow& window, const OutputSurface& output);

// The compositor's frame requests (wayland_frame_requests.cpp): whether a surface is wanted now,
// and the request for its next frame, made just before its buffer swap. A window's area is seen
// while a surface under it is wanted.
bool frameWanted(const FrameRequest& request);
void askForFrame(FrameRequest* request, SDL_Window* surface);
// The request of a surface that goes: a new surface starts wanted.
void forgetFrameRequest(FrameRequest* request);
bool areaSeen(PlatformWindow* window, const GlArea& area);

// Clearing and copying obey the scissor box, which the drawing may have left set.
class ScissorOff {
public:
    ScissorOff() : wasOn(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) { glDisable(GL_SCISSOR_TEST); }
    ~ScissorOff() {
        if (wasOn) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    ScissorOff(const ScissorOff&) = delete;
    ScissorOff& operator=(const ScissorOff&) = delete;
    ScissorOff(ScissorOff&&) = delete;
    ScissorOff& operator=(ScissorOff&&) = delete;

private:
    bool wasOn;
};

// The connection (wayland_connection_watch.cpp): watched from a thread of its own from the first
// window on, and until `stopWatchingConnection`; a failed connection ends the process.
void watchConnection(PlatformWindow* window);
void stopWatchingConnection();
void endIfConnectionLost(PlatformWindow* window);

}  // namespace sdlplatform::wayland
