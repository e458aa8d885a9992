// Drawing a full-screen window over several Wayland outputs, each of which shows its part of the
// window on a surface of its own (wayland_output_surfaces.cpp). A part that lies on one output is
// drawn straight on that output's surface, in the surface's own pixels; a copy of it for another
// output goes from surface to surface. A part that crosses outputs is drawn in the framebuffer of
// the whole window (wayland_outputs_framebuffer.cpp). The buffer swap shows every surface: one
// drawn into as it is, the others with their share of the framebuffer, or black.
#include <EGL/egl.h>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::FramebufferCalls;
using sdlplatform::wayland::OutputsFramebuffer;
using sdlplatform::wayland::OutputSurface;
using sdlplatform::wayland::WindowPart;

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

// The window's context when it is current and the window lies on several outputs; null otherwise.
PlatformGlContext* contextOverOutputs(const PlatformWindow& window) {
    PlatformGlContext* context = state.currentContext;
    if (context == nullptr || context->window != &window ||
        sdlplatform::wayland::outputSurfacesOf(window).size() <= 1) {
        return nullptr;
    }
    return context;
}

// An output's part of the window's client area, from its bottom left as GL counts.
GlArea partOf(const PlatformWindow& window, const OutputSurface& output) {
    const RECT& area = output.area;
    return GlArea{area.left, window.clientHeight - area.bottom, area.right - area.left,
                  area.bottom - area.top};
}

bool holds(const GlArea& outer, const GlArea& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The output whose surface shows all of `area`, pixel for pixel; null for an area that crosses
// outputs, or lies on an output whose surface has other pixels than its part of the window (a
// scaled one), which the framebuffer's copy scales.
OutputSurface* outputHolding(PlatformWindow* window, const GlArea& area) {
    for (OutputSurface& output : systemPart<WindowPart>(*window).outputs) {
        const GlArea part = partOf(*window, output);
        if (!holds(part, area)) {
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(output.surface.get(), &width, &height);
        return width == part.width && height == part.height ? &output : nullptr;
    }
    return nullptr;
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

void drawOnSurface(const FramebufferCalls& gl, const PlatformGlContext& context, OutputSurface* output) {
    SDL_GL_MakeCurrent(output->surface.get(), context.context.get());
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    clearFirstTime(&output->drawn);
}

}  // namespace

namespace sdlplatform::wayland {

GlArea drawIntoArea(PlatformWindow* window, const GlArea& area) {
    PlatformGlContext* context = contextOverOutputs(*window);
    FramebufferCalls gl{};
    if (context == nullptr || !loadFramebufferCalls(&gl)) {
        return area;
    }
    if (OutputSurface* output = outputHolding(window, area)) {
        drawOnSurface(gl, *context, output);
        const GlArea part = partOf(*window, *output);
        return GlArea{area.x - part.x, area.y - part.y, area.width, area.height};
    }
    OutputSurface& first = systemPart<WindowPart>(*window).outputs.front();
    SDL_GL_MakeCurrent(first.surface.get(), context->context.get());
    if (bindOutputsFramebuffer(gl, context)) {
        clearFirstTime(&systemPart<OutputsFramebuffer>(*context).drawn);
    } else {
        // Without a framebuffer the first output still shows its share.
        drawOnSurface(gl, *context, &first);
    }
    return area;
}

bool copyBetweenDrawables(PlatformWindow* window, const GlArea& from, const GlArea& to) {
    PlatformGlContext* context = contextOverOutputs(*window);
    FramebufferCalls gl{};
    if (context == nullptr || !loadFramebufferCalls(&gl)) {
        return false;
    }
    OutputSurface* source = outputHolding(window, from);
    OutputSurface* target = outputHolding(window, to);
    if (source == nullptr || target == nullptr || source == target) {
        return false;
    }
    // SDL makes a context current on one surface for drawing and reading alike; the copy reads
    // from the source's surface while it draws on the target's.
    SDL_GL_MakeCurrent(source->surface.get(), context->context.get());
    const EGLSurface read = eglGetCurrentSurface(EGL_DRAW);
    drawOnSurface(gl, *context, target);
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    const EGLContext eglContext = eglGetCurrentContext();
    // A copy that cannot be made leaves the target black, as a part nothing was drawn on.
    if (eglMakeCurrent(display, draw, read, eglContext) == EGL_TRUE) {
        const GlArea sourcePart = partOf(*window, *source);
        const GlArea targetPart = partOf(*window, *target);
        const int fromX = from.x - sourcePart.x;
        const int fromY = from.y - sourcePart.y;
        const int toX = to.x - targetPart.x;
        const int toY = to.y - targetPart.y;
        const ScissorOff scissorOff;
        glReadBuffer(GL_BACK);
        gl.blitFramebuffer(fromX, fromY, fromX + from.width, fromY + from.height, toX, toY, toX + to.width,
                           toY + to.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        eglMakeCurrent(display, draw, draw, eglContext);
    }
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
            SDL_GL_MakeCurrent(output.surface.get(), context->context.get());
            if (!output.drawn && fromFramebuffer) {
                copyFramebufferPart(gl, *buffer, *window, output);
            } else if (!output.drawn) {
                gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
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
