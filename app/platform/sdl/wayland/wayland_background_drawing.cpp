// Drawing a window on the Wayland desktop's background with EGL: one GL context for all of its
// surfaces, each output's part of the window drawn straight on that output's surface, a copy of it
// for an output of the same size going from surface to surface. The compositor says when it wants
// an output's next frame (the surface's frame callback, which it withholds while nothing of the
// surface shows): a buffer swap shows only the surfaces whose frame is due, and while none is due
// it waits for one, so that the program draws nothing while the background is hidden everywhere.
#include <SDL_opengl.h>

#include <algorithm>

#include "app/platform/sdl/wayland/wayland_background.h"
#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::background;
using sdlplatform::wayland::BackgroundSurface;
using sdlplatform::wayland::BackgroundWindowPart;
using sdlplatform::wayland::dispatchBackground;

// While no frame is due, the longest the program waits in one go before it looks at its messages.
constexpr int kRestingWaitMilliseconds = 1000;

void frameDone(void* data, wl_callback* callback, uint32_t) {
    auto* record = static_cast<BackgroundSurface*>(data);
    wl_callback_destroy(callback);
    record->frame = nullptr;
    record->frameDue = true;
}

const wl_callback_listener kFrameListener{frameDone};

// The part of the window's client area that the surface shows, in GL's convention.
GlArea glPartOf(const PlatformWindow& window, const BackgroundSurface& record) {
    return GlArea{record.area.left, window.clientHeight - record.area.bottom,
                  record.area.right - record.area.left, record.area.bottom - record.area.top};
}

bool holds(const GlArea& outer, const GlArea& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

BackgroundSurface* surfaceHolding(PlatformWindow& window, const GlArea& area) {
    for (const auto& record : sdlplatform::wayland::backgroundSurfacesOf(window)) {
        if (record->configured && holds(glPartOf(window, *record), area)) {
            return record.get();
        }
    }
    return nullptr;
}

GlArea placeOn(const PlatformWindow& window, const BackgroundSurface& record, const GlArea& area) {
    const GlArea part = glPartOf(window, record);
    return GlArea{area.x - part.x, area.y - part.y, area.width, area.height};
}

// Makes the current context draw on the surface; cleared on the first drawing since a swap.
bool drawOn(BackgroundSurface* record) {
    if (eglMakeCurrent(record->egl, record->eglSurface, record->eglSurface, eglGetCurrentContext()) !=
        EGL_TRUE) {
        return false;
    }
    if (!record->intervalSet) {
        // The swap never waits: the compositor's frame callbacks pace the drawing.
        eglSwapInterval(record->egl, 0);
        record->intervalSet = true;
    }
    if (!record->drawn) {
        const sdlplatform::wayland::ScissorOff scissorOff;
        glClear(GL_COLOR_BUFFER_BIT);
        record->drawn = true;
    }
    return true;
}

bool anyFrameDue(PlatformWindow& window) {
    const auto& surfaces = sdlplatform::wayland::backgroundSurfacesOf(window);
    return std::any_of(surfaces.begin(), surfaces.end(),
                       [](const auto& record) { return record->configured && record->frameDue; });
}

// Whether the program has something to do besides drawing: a message, an event of SDL's (the
// termination signal's quit), or outputs that came or went.
bool somethingElseDue() {
    SDL_PumpEvents();
    return !state.queue.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
           background().outputsChanged;
}

// Waits until a frame is due on some surface, or the program has something else to do. How often
// a due frame is drawn is the window's frame rate, which the shell keeps after each swap: KWin asks
// for more frames than its outputs' refresh rate.
void waitForDueFrame(PlatformWindow* window) {
    dispatchBackground(0);
    while (!somethingElseDue() && !anyFrameDue(*window)) {
        dispatchBackground(kRestingWaitMilliseconds);
    }
}

}  // namespace

namespace sdlplatform::wayland {

void* createBackgroundContext(PlatformWindow*) {
    const EGLContext context =
        eglCreateContext(background().egl, background().config, EGL_NO_CONTEXT, nullptr);
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

// Made current on the window's first surface, or on none before the compositor has sized one.
bool makeBackgroundContextCurrent(PlatformWindow* window, void* context) {
    const EGLDisplay egl = background().egl;
    if (window == nullptr || context == nullptr) {
        return eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    for (const auto& record : backgroundSurfacesOf(*window)) {
        if (record->configured) {
            surface = record->eglSurface;
            break;
        }
    }
    return eglMakeCurrent(egl, surface, surface, context) == EGL_TRUE;
}

void deleteBackgroundContext(void* context) {
    if (eglGetCurrentContext() == context) {
        eglMakeCurrent(background().egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(background().egl, context);
}

GlArea drawIntoBackgroundArea(PlatformWindow* window, const GlArea& area) {
    BackgroundSurface* record = surfaceHolding(*window, area);
    if (record == nullptr || !drawOn(record)) {
        return area;
    }
    return placeOn(*window, *record, area);
}

bool copyBetweenBackgroundSurfaces(PlatformWindow* window, const GlArea& from, const GlArea& to) {
    BackgroundSurface* source = surfaceHolding(*window, from);
    BackgroundSurface* target = surfaceHolding(*window, to);
    if (source != nullptr && source == target) {
        return false;
    }
    if (source == nullptr || target == nullptr) {
        return true;  // a surface the compositor has not sized yet: nothing to copy
    }
    const auto blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(eglGetProcAddress("glBlitFramebuffer"));
    const EGLContext context = eglGetCurrentContext();
    if (blit == nullptr || !drawOn(target) ||
        eglMakeCurrent(target->egl, target->eglSurface, source->eglSurface, context) != EGL_TRUE) {
        return true;  // the target shows the frame's clear
    }
    const GlArea fromPlace = placeOn(*window, *source, from);
    const GlArea toPlace = placeOn(*window, *target, to);
    {
        const ScissorOff scissorOff;
        glReadBuffer(GL_BACK);
        blit(fromPlace.x, fromPlace.y, fromPlace.x + fromPlace.width, fromPlace.y + fromPlace.height,
             toPlace.x, toPlace.y, toPlace.x + toPlace.width, toPlace.y + toPlace.height, GL_COLOR_BUFFER_BIT,
             GL_NEAREST);
    }
    eglMakeCurrent(target->egl, target->eglSurface, target->eglSurface, context);
    return true;
}

bool presentOnBackground(PlatformWindow* window) {
    const EGLContext context = eglGetCurrentContext();
    for (const auto& record : backgroundSurfacesOf(*window)) {
        if (!record->configured || !record->frameDue) {
            record->drawn = false;
            continue;
        }
        if (!drawOn(record.get())) {
            continue;
        }
        // Asked before the swap, which commits it: the compositor answers when it wants the next.
        record->frame = wl_surface_frame(record->surface);
        wl_callback_add_listener(record->frame, &kFrameListener, record.get());
        record->frameDue = false;
        eglSwapBuffers(record->egl, record->eglSurface);
        record->drawn = false;
    }
    makeBackgroundContextCurrent(window, context);
    waitForDueFrame(window);
    return true;
}

}  // namespace sdlplatform::wayland
