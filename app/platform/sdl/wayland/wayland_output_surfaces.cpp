// Full-screen windows on Wayland. There a program cannot place or size a window over the screen:
// it asks the compositor to show a surface full screen on one output. A full-screen window is
// therefore one full-screen surface per output that its rectangle covers; one GL context draws
// them all. A window over a single output draws straight into its surface. A window over several
// draws into a framebuffer of its whole size, as a window over the whole desktop would be drawn
// on X11, and each buffer swap copies every output's part of it to that output's surface. When
// the outputs change, the window's surfaces are made again for those it covers then.
#include <SDL_opengl.h>

#include <algorithm>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::state;

bool overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SdlWindowHandle fullScreenSurface(const std::string& title, int display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        return nullptr;
    }
    // The compositor sizes a full-screen surface itself; SDL goes full screen on the display the
    // window's position lies in.
    const int position = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
    return SdlWindowHandle(SDL_CreateWindow(title.c_str(), position, position, bounds.w, bounds.h,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI |
                                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP));
}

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

// The window's surfaces: one full-screen surface on each output its rectangle covers, hidden.
bool makeOutputSurfaces(const PlatformWindow& window, std::vector<OutputSurface>* made) {
    const RECT covered{window.x, window.y, window.x + window.clientWidth, window.y + window.clientHeight};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        RECT output;
        if (!sdlplatform::displayRect(display, &output) || !overlaps(output, covered)) {
            continue;
        }
        SdlWindowHandle surface = fullScreenSurface(window.title, display);
        if (surface == nullptr) {
            return false;
        }
        const Uint32 id = SDL_GetWindowID(surface.get());
        made->push_back(OutputSurface{std::move(surface), id,
                                      RECT{output.left - covered.left, output.top - covered.top,
                                           output.right - covered.left, output.bottom - covered.top}});
    }
    return !made->empty();
}

// The surfaces it had go, those made take their place.
void adoptOutputSurfaces(PlatformWindow* window, std::vector<OutputSurface> made) {
    window->sdlWindow = std::move(made.front().window);
    window->sdlWindowId = made.front().id;
    window->outputs.clear();
    if (made.size() > 1) {
        window->outputs = std::move(made);
    }
}

void releaseFramebuffer(const FramebufferCalls& gl, PlatformGlContext* context) {
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &context->framebuffer);
    gl.deleteRenderbuffers(1, &context->colourBuffer);
    context->framebuffer = 0;
    context->colourBuffer = 0;
    context->framebufferWidth = 0;
    context->framebufferHeight = 0;
}

bool makeFramebuffer(const FramebufferCalls& gl, PlatformGlContext* context, int width, int height) {
    gl.genFramebuffers(1, &context->framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
    gl.genRenderbuffers(1, &context->colourBuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, context->colourBuffer);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context->colourBuffer);
    context->framebufferWidth = width;
    context->framebufferHeight = height;
    return gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

namespace sdlplatform {

bool realiseOutputSurfaces(PlatformWindow* window) {
    window->outputs.clear();
    window->sdlWindow.reset();
    window->sdlWindowId = 0;
    std::vector<OutputSurface> made;
    if (!makeOutputSurfaces(*window, &made)) {
        return false;
    }
    adoptOutputSurfaces(window, std::move(made));
    return true;
}

bool drawsOnOutputSurfaces(const PlatformWindow& window) {
    return window.foreignWindow == 0 && (window.style & WS_POPUP) != 0 && onWayland();
}

bool coverOutputsAgain(PlatformWindow* window) {
    // The new surfaces are made before the old ones go, which a failure leaves as they were.
    std::vector<OutputSurface> made;
    if (!makeOutputSurfaces(*window, &made)) {
        return false;
    }
    const bool shown = (SDL_GetWindowFlags(window->sdlWindow.get()) & SDL_WINDOW_SHOWN) != 0;
    PlatformGlContext* current = state.currentContext;
    if (current != nullptr && current->window == window) {
        // SDL leaves no context current when the surface it is current on goes.
        SDL_GL_MakeCurrent(window->sdlWindow.get(), nullptr);
        state.currentContext = nullptr;
    } else {
        current = nullptr;
    }
    adoptOutputSurfaces(window, std::move(made));
    if (shown) {
        for (SDL_Window* surface : surfacesOf(*window)) {
            SDL_ShowWindow(surface);
            SDL_RaiseWindow(surface);
        }
    }
    // The context, and everything drawn with it, carries over to the new surfaces.
    return current == nullptr || bindContext(current);
}

std::vector<SDL_Window*> surfacesOf(const PlatformWindow& window) {
    std::vector<SDL_Window*> surfaces{window.sdlWindow.get()};
    for (const OutputSurface& output : window.outputs) {
        if (output.window != nullptr) {
            surfaces.push_back(output.window.get());
        }
    }
    return surfaces;
}

bool fitOutputsFramebuffer(PlatformGlContext* context) {
    const PlatformWindow& window = *context->window;
    if (window.outputs.empty() && context->framebuffer == 0) {
        return true;
    }
    FramebufferCalls gl{};
    if (!loadFramebufferCalls(&gl)) {
        return false;
    }
    const int width = std::max(window.clientWidth, 1);
    const int height = std::max(window.clientHeight, 1);
    if (context->framebuffer != 0 && (window.outputs.empty() || context->framebufferWidth != width ||
                                      context->framebufferHeight != height)) {
        releaseFramebuffer(gl, context);
    }
    if (window.outputs.empty()) {
        return true;
    }
    if (context->framebuffer == 0) {
        return makeFramebuffer(gl, context, width, height);
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
    return true;
}

bool showOnOutputs(PlatformWindow* window) {
    PlatformGlContext* context = state.currentContext;
    FramebufferCalls gl{};
    if (context == nullptr || context->window != window || context->framebuffer == 0 ||
        !loadFramebufferCalls(&gl)) {
        return false;
    }
    // The copy obeys the scissor box, which the drawing may have left set.
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<SDL_Window*> surfaces = surfacesOf(*window);
    for (std::size_t i = 0; i < surfaces.size() && i < window->outputs.size(); ++i) {
        SDL_GL_MakeCurrent(surfaces[i], context->context.get());
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(surfaces[i], &width, &height);
        const RECT& area = window->outputs[i].area;
        // GL counts rows from the bottom.
        const int bottom = window->clientHeight - area.bottom;
        const int top = window->clientHeight - area.top;
        const bool sameSize = width == area.right - area.left && height == area.bottom - area.top;
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, context->framebuffer);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.blitFramebuffer(area.left, bottom, area.right, top, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           sameSize ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(surfaces[i]);
    }
    SDL_GL_MakeCurrent(window->sdlWindow.get(), context->context.get());
    gl.bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
    if (scissored == GL_TRUE) {
        glEnable(GL_SCISSOR_TEST);
    }
    return true;
}

}  // namespace sdlplatform
