// The framebuffer a full-screen window over several Wayland outputs is drawn into, as a window over
// the whole desktop would be drawn on X11; each buffer swap copies every output's part of it to
// that output's surface.
#include <SDL_opengl.h>

#include <algorithm>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::OutputsFramebuffer;
using sdlplatform::wayland::OutputSurface;

// The framebuffer calls of GL 3.0 (or ARB_framebuffer_object), which GL 1.1 has no names for.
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

template <typename Call>
bool load(Call* call, const char* name) {
    *call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
    return *call != nullptr;
}

bool loadFramebufferCalls(FramebufferCalls* gl) {
    return load(&gl->genFramebuffers, "glGenFramebuffers") &&
           load(&gl->deleteFramebuffers, "glDeleteFramebuffers") &&
           load(&gl->deleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(&gl->bindFramebuffer, "glBindFramebuffer") &&
           load(&gl->genRenderbuffers, "glGenRenderbuffers") &&
           load(&gl->bindRenderbuffer, "glBindRenderbuffer") &&
           load(&gl->renderbufferStorage, "glRenderbufferStorage") &&
           load(&gl->framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(&gl->checkFramebufferStatus, "glCheckFramebufferStatus") &&
           load(&gl->blitFramebuffer, "glBlitFramebuffer");
}

void releaseFramebuffer(const FramebufferCalls& gl, OutputsFramebuffer* buffer) {
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &buffer->framebuffer);
    gl.deleteRenderbuffers(1, &buffer->colourBuffer);
    buffer->framebuffer = 0;
    buffer->colourBuffer = 0;
    buffer->width = 0;
    buffer->height = 0;
}

bool makeFramebuffer(const FramebufferCalls& gl, OutputsFramebuffer* buffer, int width, int height) {
    gl.genFramebuffers(1, &buffer->framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, buffer->framebuffer);
    gl.genRenderbuffers(1, &buffer->colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, buffer->colourBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer->colourBuffer);
    buffer->width = width;
    buffer->height = height;
    return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool drawsOnSeveralOutputs(const PlatformWindow& window) {
    return sdlplatform::wayland::outputSurfacesOf(window).size() > 1;
}

}  // namespace

namespace sdlplatform::wayland {

bool fitOutputsFramebuffer(PlatformGlContext* context) {
    const PlatformWindow& window = *context->window;
    const bool several = drawsOnSeveralOutputs(window);
    if (!several && context->system == nullptr) {
        return true;
    }
    OutputsFramebuffer& buffer = systemPart<OutputsFramebuffer>(*context);
    FramebufferCalls gl{};
    if (!loadFramebufferCalls(&gl)) {
        return false;
    }
    const int width = std::max(window.clientWidth, 1);
    const int height = std::max(window.clientHeight, 1);
    if (buffer.framebuffer != 0 && (!several || buffer.width != width || buffer.height != height)) {
        releaseFramebuffer(gl, &buffer);
    }
    if (!several) {
        return true;
    }
    if (buffer.framebuffer == 0) {
        return makeFramebuffer(gl, &buffer, width, height);
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    return true;
}

bool showOnOutputs(PlatformWindow* window) {
    PlatformGlContext* context = state.currentContext;
    FramebufferCalls gl{};
    if (context == nullptr || context->window != window || context->system == nullptr ||
        !loadFramebufferCalls(&gl)) {
        return false;
    }
    const auto& buffer = static_cast<const OutputsFramebuffer&>(*context->system);
    if (buffer.framebuffer == 0) {
        return false;
    }
    // The copy obeys the scissor box, which the drawing may have left set.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<OutputSurface>& outputs = outputSurfacesOf(*window);
    for (const OutputSurface& output : outputs) {
        SDL_GL_MakeCurrent(output.surface.get(), context->context.get());
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(output.surface.get(), &width, &height);
        const RECT& area = output.area;
        // GL counts rows from the bottom.
        const int bottom = window->clientHeight - area.bottom;
        const int top = window->clientHeight - area.top;
        const bool sameSize = width == area.right - area.left && height == area.bottom - area.top;
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.blitFramebuffer(area.left, bottom, area.right, top, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           sameSize ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(output.surface.get());
    }
    SDL_GL_MakeCurrent(outputs.front().surface.get(), context->context.get());
    gl.bindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    if (scissored == GL_TRUE) {
        glEnable(GL_SCISSOR_TEST);
    }
    return true;
}

}  // namespace sdlplatform::wayland
