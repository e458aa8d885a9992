// Drawing a full-screen window over several Wayland outputs, each of which shows its part of the
// window on a surface of its own (wayland_output_surfaces.cpp). A part that lies on one output is
// drawn straight on that output's surface, in the surface's own pixels; a copy of it for another
// output goes from surface to surface. A part that crosses outputs is drawn in the framebuffer of
// the whole window (wayland_outputs_framebuffer.cpp). The buffer swap shows every surface the
// compositor wants a frame of: one drawn into as it is, the others with their share of the framebuffer,
// or black.
#include <EGL/egl.h>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::FramebufferCalls;
using sdlplatform::wayland::glPartOf;
using sdlplatform::wayland::OutputsFramebuffer;
using sdlplatform::wayland::OutputSurface;
using sdlplatform::wayland::ScissorOff;
using sdlplatform::wayland::WindowPart;

// The window's context when it is current and the window lies on several outputs; null otherwise.
PlatformGlContext* contextOverOutputs(const PlatformWindow& window) {
    PlatformGlContext* context = state.currentContext;
    if (context == nullptr || context->window != &window ||
        sdlplatform::wayland::outputSurfacesOf(window).size() <= 1) {
        return nullptr;
    }
    return context;
}

bool holds(const GlArea& outer, const GlArea& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Whether every output's surface has the pixels of its part of the window; one that has not yet
// been sized, or is scaled, is shown with its part of the framebuffer, scaled, and so is every
// other then, so that a copy never has to come from a part that was drawn nowhere.
bool surfacesPixelForPixel(const PlatformWindow& window) {
    for (const OutputSurface& output : sdlplatform::wayland::outputSurfacesOf(window)) {
        const GlArea part = glPartOf(window, output);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(output.surface.get(), &width, &height);
        if (width != part.width || height != part.height) {
            return false;
        }
    }
    return true;
}

// Where `area` of the window is drawn: the surface of the output that holds all of it, or null for
// the framebuffer of the whole window.
OutputSurface* surfaceHolding(PlatformWindow* window, const GlArea& area) {
    if (!surfacesPixelForPixel(*window)) {
        return nullptr;
    }
    for (OutputSurface& output : systemPart<WindowPart>(*window).outputs) {
        if (holds(glPartOf(*window, output), area)) {
            return &output;
        }
    }
    return nullptr;
}

// `area`'s place on `surface`, or in the framebuffer (null), which has the window's pixels.
GlArea placeOn(const PlatformWindow& window, const OutputSurface* surface, const GlArea& area) {
    if (surface == nullptr) {
        return area;
    }
    const GlArea part = glPartOf(window, *surface);
    return GlArea{area.x - part.x, area.y - part.y, area.width, area.height};
}

// The drawable now current cleared, unless it has been drawn into since the last buffer swap.
void clearFirstTime(bool* drawn) {
    if (*drawn) {
        return;
    }
    const ScissorOff scissorOff;
    glClear(GL_COLOR_BUFFER_BIT);
    *drawn = true;
}

void drawOnSurface(const FramebufferCalls& gl, const PlatformGlContext& context, OutputSurface* surface) {
    SDL_GL_MakeCurrent(surface->surface.get(), context.context.get());
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    clearFirstTime(&surface->drawn);
}

// Makes `surface`, or the framebuffer for null, the drawable drawn into, cleared the first time in
// a frame. False when the framebuffer cannot be made: the first output's surface is drawn on
// instead, which then shows its share of the window.
bool drawOn(const FramebufferCalls& gl, PlatformGlContext* context, OutputSurface* surface) {
    if (surface != nullptr) {
        drawOnSurface(gl, *context, surface);
        return true;
    }
    OutputSurface& first = systemPart<WindowPart>(*context->window).outputs.front();
    SDL_GL_MakeCurrent(first.surface.get(), context->context.get());
    if (!bindOutputsFramebuffer(gl, context)) {
        drawOnSurface(gl, *context, &first);
        return false;
    }
    clearFirstTime(&systemPart<OutputsFramebuffer>(*context).drawn);
    return true;
}

// The EGL surface of an output's SDL window, which SDL does not name: the one it makes current.
EGLSurface eglSurfaceOf(const PlatformGlContext& context, const OutputSurface& surface) {
    SDL_GL_MakeCurrent(surface.surface.get(), context.context.get());
    return eglGetCurrentSurface(EGL_DRAW);
}

}  // namespace

namespace sdlplatform::wayland {

GlArea glPartOf(const PlatformWindow& window, const OutputSurface& output) {
    const RECT& area = output.area;
    return GlArea{area.left, window.clientHeight - area.bottom, area.right - area.left,
                  area.bottom - area.top};
}

GlArea drawIntoArea(PlatformWindow* window, const GlArea& area) {
    PlatformGlContext* context = contextOverOutputs(*window);
    FramebufferCalls gl{};
    if (context == nullptr || !loadFramebufferCalls(&gl)) {
        return area;
    }
    OutputSurface* surface = surfaceHolding(window, area);
    drawOn(gl, context, surface);
    return placeOn(*window, surface, area);
}

bool copyBetweenDrawables(PlatformWindow* window, const GlArea& from, const GlArea& to) {
    PlatformGlContext* context = contextOverOutputs(*window);
    FramebufferCalls gl{};
    if (context == nullptr || !loadFramebufferCalls(&gl)) {
        return false;
    }
    OutputSurface* source = surfaceHolding(window, from);
    OutputSurface* target = surfaceHolding(window, to);
    if (source == target) {
        return false;
    }
    // SDL makes a context current on one surface for drawing and reading alike; the copy reads
    // from the source's surface, or the framebuffer, while it draws on the target's. A copy that
    // cannot be made leaves the target as the frame's clear left it.
    const EGLSurface read = source != nullptr ? eglSurfaceOf(*context, *source) : EGL_NO_SURFACE;
    if (!drawOn(gl, context, target)) {
        return true;
    }
    const unsigned int framebuffer = systemPart<OutputsFramebuffer>(*context).framebuffer;
    if (source == nullptr && framebuffer == 0) {
        return true;
    }
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    const EGLContext eglContext = eglGetCurrentContext();
    if (source != nullptr && eglMakeCurrent(display, draw, read, eglContext) != EGL_TRUE) {
        return true;
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, source != nullptr ? 0 : framebuffer);
    const GlArea fromPlace = placeOn(*window, source, from);
    const GlArea toPlace = placeOn(*window, target, to);
    {
        const ScissorOff scissorOff;
        glReadBuffer(source != nullptr ? GL_BACK : GL_COLOR_ATTACHMENT0);
        gl.blitFramebuffer(fromPlace.x, fromPlace.y, fromPlace.x + fromPlace.width,
                           fromPlace.y + fromPlace.height, toPlace.x, toPlace.y, toPlace.x + toPlace.width,
                           toPlace.y + toPlace.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (source != nullptr) {
        eglMakeCurrent(display, draw, draw, eglContext);
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? 0 : framebuffer);
    return true;
}

bool showOnOutputs(PlatformWindow* window) {
    PlatformGlContext* context = contextOverOutputs(*window);
    FramebufferCalls gl{};
    if (context == nullptr || !loadFramebufferCalls(&gl)) {
        return false;
    }
    OutputsFramebuffer* buffer =
        context->system != nullptr ? &static_cast<OutputsFramebuffer&>(*context->system) : nullptr;
    const bool fromFramebuffer = buffer != nullptr && buffer->framebuffer != 0 && buffer->drawn;
    std::vector<OutputSurface>& outputs = systemPart<WindowPart>(*window).outputs;
    {
        const ScissorOff scissorOff;
        for (OutputSurface& output : outputs) {
            // An output nobody sees keeps its last frame until the compositor asks again.
            if (!sdlplatform::wayland::frameWanted(*output.frames)) {
                output.drawn = false;
                continue;
            }
            SDL_GL_MakeCurrent(output.surface.get(), context->context.get());
            if (!output.drawn && fromFramebuffer) {
                copyFramebufferPart(gl, *buffer, *window, output);
            } else if (!output.drawn) {
                gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            sdlplatform::wayland::askForFrame(output.frames.get(), output.surface.get());
            SDL_GL_SwapWindow(output.surface.get());
            output.drawn = false;
        }
    }
    if (buffer != nullptr) {
        buffer->drawn = false;
    }
    SDL_GL_MakeCurrent(outputs.front().surface.get(), context->context.get());
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace sdlplatform::wayland
