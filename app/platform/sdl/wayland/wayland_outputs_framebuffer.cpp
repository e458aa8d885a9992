// The framebuffer of a full-screen window over several Wayland outputs, for a part of it that
// crosses outputs (one figure over all of them): that part is drawn there, as it would be in a
// window over the whole desktop on X11, and each output's share is copied to its surface when the
// buffers are swapped.
#include <SDL_opengl.h>

#include <algorithm>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::wayland::FramebufferCalls;
using sdlplatform::wayland::OutputsFramebuffer;

// Looks the entry point up by name through SDL, which needs a GL context to be current. The cast
// takes its type from the field passed in, so that field's declared type must match the named
// function.
template <typename Call>
bool load(Call* call, const char* name) {
    *call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
    return *call != nullptr;
}

// Needs the context that owns the names to be current. The zeroed `framebuffer` is what marks the
// buffer as absent, so the next bind makes a new one. GL ignores deleting name 0, so a half-made
// buffer can be passed too.
void releaseFramebuffer(const FramebufferCalls& gl, OutputsFramebuffer* buffer) {
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &buffer->framebuffer);
    gl.deleteRenderbuffers(1, &buffer->colourBuffer);
    buffer->framebuffer = 0;
    buffer->colourBuffer = 0;
    buffer->width = 0;
    buffer->height = 0;
}

// Leaves the new framebuffer bound, ready to draw into. On false the names are still held and the
// caller must release them. There is a colour attachment only, so depth and stencil tests have no
// effect here.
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

// The same floor of 1 as when the buffer is made: a 0 x 0 window has a 1 x 1 buffer, which would
// otherwise never count as fitting.
bool fitsWindow(const OutputsFramebuffer& buffer, const PlatformWindow& window) {
    return buffer.width == std::max(window.clientWidth, 1) &&
           buffer.height == std::max(window.clientHeight, 1);
}

}  // namespace

namespace sdlplatform::wayland {

bool loadFramebufferCalls(FramebufferCalls* gl) {
    // The chain stops at the first call that is not found and leaves the later pointers unset, so
    // none may be used after false.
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

bool fitOutputsFramebuffer(PlatformGlContext* context) {
    if (context->system == nullptr) {
        return true;
    }
    auto& buffer = static_cast<OutputsFramebuffer&>(*context->system);
    const PlatformWindow& window = *context->window;
    // A 3840 x 1080 buffer stays while the window has that size over two outputs; once it covers
    // one output, or its height becomes 1200, the buffer is released.
    if (buffer.framebuffer == 0 || (outputSurfacesOf(window).size() > 1 && fitsWindow(buffer, window))) {
        return true;
    }
    FramebufferCalls gl{};
    if (!loadFramebufferCalls(&gl)) {
        return false;
    }
    releaseFramebuffer(gl, &buffer);
    return true;
}

bool bindOutputsFramebuffer(const FramebufferCalls& gl, PlatformGlContext* context) {
    auto& buffer = systemPart<OutputsFramebuffer>(*context);
    const PlatformWindow& window = *context->window;
    // An existing buffer is bound without comparing sizes; that relies on `fitOutputsFramebuffer`
    // having run since the window last changed.
    if (buffer.framebuffer != 0) {
        gl.bindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
        return true;
    }
    if (!makeFramebuffer(gl, &buffer, std::max(window.clientWidth, 1), std::max(window.clientHeight, 1))) {
        // This also binds framebuffer 0 again, so the caller can go on drawing on the surface.
        releaseFramebuffer(gl, &buffer);
        return false;
    }
    return true;
}

// The output's surface must be current and the scissor test off, since a blit obeys it. Afterwards
// reading and drawing are bound to different framebuffers, which the caller has to set right.
void copyFramebufferPart(const FramebufferCalls& gl, const OutputsFramebuffer& buffer,
                         const PlatformWindow& window, const OutputSurface& output) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(output.surface.get(), &width, &height);
    const GlArea part = glPartOf(window, output);
    const bool sameSize = width == part.width && height == part.height;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // In a 4480 x 1440 window, a 1920 x 1080 output at left 2560, top 0 takes x 2560 to 4480 and y
    // 360 to 1440, as GL counts from the bottom. A drawable of 1920 x 1080 gets an exact copy, any
    // other size a smoothed, scaled one.
    gl.blitFramebuffer(part.x, part.y, part.x + part.width, part.y + part.height, 0, 0, width, height,
                       GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace sdlplatform::wayland
