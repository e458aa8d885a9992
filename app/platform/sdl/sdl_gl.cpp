// Device contexts, pixel formats and GL contexts over SDL's GL support.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::state;

// The handle is only compared with the addresses of the live records, never dereferenced, so a
// handle that matches none of them gives null instead of a read through a stale pointer.
PlatformGlContext* findContext(HGLRC glContext) {
    for (const auto& owned : state.contexts) {
        if (owned.get() == glContext) {
            return owned.get();
        }
    }
    return nullptr;
}

// The window of a device context that is still in use; null for one whose window is gone.
PlatformWindow* usableWindow(HDC deviceContext) {
    return deviceContext != nullptr ? sdlplatform::windowOfDeviceContext(deviceContext) : nullptr;
}

// `context` must be in `state.contexts`: the search result goes straight to `erase`. Erasing the
// record destroys its SdlContextHandle, which deletes the GL context itself.
void deleteContext(PlatformGlContext* context) {
    // A current context is unbound before it is deleted, and `currentContext` is cleared so that
    // it never points at an erased record. The unbinding passes on the context's window, so that
    // record must still exist here.
    if (context == state.currentContext) {
        sdlplatform::displaySystem().makeCurrent(context->window, nullptr);
        state.currentContext = nullptr;
    }
    state.contexts.erase(std::find_if(state.contexts.begin(), state.contexts.end(),
                                      [context](const auto& owned) { return owned.get() == context; }));
}

}  // namespace

// Runs when a record leaves `state.contexts`; unique_ptr skips it for a null handle.
void SdlContextRelease::operator()(void* context) const {
    sdlplatform::displaySystem().deleteContext(context);
}

namespace sdlplatform {

// False has two meanings: when `makeCurrent` fails, `currentContext` keeps its old value; when
// only `fitContext` fails, the new context is already current and recorded. wglMakeCurrent tells
// them apart by looking at `currentContext`.
bool bindContext(PlatformGlContext* context) {
    if (!displaySystem().makeCurrent(context->window, context->context.get())) {
        return false;
    }
    state.currentContext = context;
    return displaySystem().fitContext(context);
}

void forgetContextsOf(PlatformWindow* window) {
    // The contexts are gathered first because deleteContext erases from `state.contexts`, which
    // would invalidate the iterators of a loop still running over it.
    std::vector<PlatformGlContext*> orphans;
    for (const auto& owned : state.contexts) {
        if (owned->window == window) {
            orphans.push_back(owned.get());
        }
    }
    for (PlatformGlContext* orphan : orphans) {
        deleteContext(orphan);
    }
}

}  // namespace sdlplatform

// The result points into the window's own record: nothing is allocated, repeated calls give the
// same pointer, and it must not be used once the window is destroyed.
HDC GetDC(HWND window) {
    sdlplatform::runTestActions(PlatformCall::GetDC);
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (sdlplatform::consumeFault(PlatformCall::GetDC) || found == nullptr) {
        return nullptr;
    }
    return &found->deviceContext;
}

// Nothing is freed, as the device context lives in the window's record; 1 only says that it
// belongs to this window.
int ReleaseDC(HWND window, HDC deviceContext) {
    PlatformWindow* found = sdlplatform::findWindow(window);
    return found != nullptr && &found->deviceContext == deviceContext ? 1 : 0;
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
    sdlplatform::runTestActions(PlatformCall::ChoosePixelFormat);
    if (sdlplatform::consumeFault(PlatformCall::ChoosePixelFormat) ||
        usableWindow(deviceContext) == nullptr || descriptor == nullptr ||
        descriptor->nSize != sizeof(PIXELFORMATDESCRIPTOR) ||
        (descriptor->dwFlags & PFD_SUPPORT_OPENGL) == 0 || descriptor->iPixelType != PFD_TYPE_RGBA) {
        return 0;
    }
    // One format stands for "what SDL gives for this descriptor"; SetPixelFormat asks for it.
    return 1;
}

BOOL SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    sdlplatform::runTestActions(PlatformCall::SetPixelFormat);
    PlatformWindow* window = usableWindow(deviceContext);
    // The fault is consumed first, so a test's requested failure is used up even if the arguments
    // would have failed anyway. A format can be set only once per window: a nonzero `pixelFormat`
    // refuses a second call.
    if (sdlplatform::consumeFault(PlatformCall::SetPixelFormat) || window == nullptr ||
        descriptor == nullptr || format != 1 || deviceContext->pixelFormat != 0) {
        return FALSE;
    }
    // Attributes are global to SDL and outlast a window, so those left by an earlier one are
    // cleared. All must be set before realiseWindow, which makes the surfaces from them.
    SDL_GL_ResetAttributes();
    // A 24 or 32 bit descriptor asks for 8 bits per channel, a 16 bit one for 5.
    const int channelBits = descriptor->cColorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, descriptor->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, descriptor->cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, descriptor->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (descriptor->dwFlags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
    // Stereo is a preference: the closest format may well have none, as Mesa's never do.
    SDL_GL_SetAttribute(SDL_GL_STEREO, 0);
    // The format decides the X visual, so this is where the window's SDL window is made (or made
    // again, for a window that was shown before it had a format).
    if (!sdlplatform::realiseWindow(window)) {
        state.windowFailure =
            sdlplatform::session.sdl.glLibraryLoaded
                ? "the display offers no OpenGL visual for the window (" + std::string(SDL_GetError()) + ")"
                : "the display offers no OpenGL visual: " + sdlplatform::session.sdl.glLibraryError;
        return FALSE;
    }
    // Recorded only after success, so a failed call leaves 0 and may be tried again;
    // wglCreateContext refuses a device context whose format is still 0.
    deviceContext->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC deviceContext) {
    sdlplatform::runTestActions(PlatformCall::CreateContext);
    PlatformWindow* window = usableWindow(deviceContext);
    if (sdlplatform::consumeFault(PlatformCall::CreateContext) || window == nullptr ||
        deviceContext->pixelFormat == 0) {
        return nullptr;
    }
    const sdlplatform::DisplaySystem& system = sdlplatform::displaySystem();
    // Owned from here on, so an early return cannot leak the context.
    SdlContextHandle context(system.createContext(window));
    if (context == nullptr) {
        state.windowFailure =
            "the display makes no OpenGL context for the window (" + std::string(SDL_GetError()) + ")";
        return nullptr;
    }
    // SDL makes a new context current, which a new context must not be: the previous one comes back.
    if (state.currentContext != nullptr) {
        system.makeCurrent(state.currentContext->window, state.currentContext->context.get());
    } else {
        system.makeCurrent(window, nullptr);
    }
    // The returned handle is the record's address. Each record is allocated on its own, so handles
    // stay valid when the vector grows or others are erased.
    state.contexts.push_back(
        std::make_unique<PlatformGlContext>(PlatformGlContext{std::move(context), window, nullptr}));
    return state.contexts.back().get();
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
    sdlplatform::runTestActions(PlatformCall::MakeCurrent);
    // Unbinding succeeds whatever the device context is, even with nothing current, and leaves a
    // requested test fault for the next real binding.
    if (glContext == nullptr) {
        if (state.currentContext != nullptr) {
            sdlplatform::displaySystem().makeCurrent(state.currentContext->window, nullptr);
            state.currentContext = nullptr;
        }
        return TRUE;
    }
    PlatformGlContext* context = findContext(glContext);
    // A context binds only to the window it was created for.
    if (sdlplatform::consumeFault(PlatformCall::MakeCurrent) || context == nullptr ||
        usableWindow(deviceContext) != context->window) {
        return FALSE;
    }
    if (!sdlplatform::bindContext(context)) {
        // The context was bound but could not be fitted, or was current already: it is unbound, so
        // that a failed call does not leave it current.
        if (state.currentContext == context) {
            wglMakeCurrent(deviceContext, nullptr);
        }
        return FALSE;
    }
    return TRUE;
}

BOOL wglDeleteContext(HGLRC glContext) {
    sdlplatform::runTestActions(PlatformCall::DeleteContext);
    PlatformGlContext* context = findContext(glContext);
    if (context == nullptr) {
        return FALSE;
    }
    deleteContext(context);
    return TRUE;
}

// Without a usable window the area comes back unchanged.
GlArea drawIntoWindowArea(HDC deviceContext, const GlArea& area) {
    PlatformWindow* window = usableWindow(deviceContext);
    return window != nullptr ? sdlplatform::displaySystem().drawIntoArea(window, area) : area;
}

BOOL windowAreaSeen(HDC deviceContext, const GlArea& area) {
    PlatformWindow* window = usableWindow(deviceContext);
    return window != nullptr && !window->reportedHidden && sdlplatform::displaySystem().areaSeen(window, area)
               ? TRUE
               : FALSE;
}

BOOL copyBetweenWindowDrawables(HDC deviceContext, const GlArea& from, const GlArea& to) {
    PlatformWindow* window = usableWindow(deviceContext);
    return window != nullptr && sdlplatform::displaySystem().copyBetweenDrawables(window, from, to) ? TRUE
                                                                                                    : FALSE;
}

BOOL SwapBuffers(HDC deviceContext) {
    PlatformWindow* window = usableWindow(deviceContext);
    if (window == nullptr || !sdlplatform::isRealised(*window)) {
        return FALSE;
    }
    // The result is kept until the connection has been checked, so that check also runs after a
    // failed swap; only successful swaps are counted.
    const bool shown = sdlplatform::displaySystem().present(window);
    // SDL may report a connection that failed during the swap only at its next look at the
    // events: checked here, the program ends a frame sooner.
    sdlplatform::displaySystem().endIfConnectionLost(window);
    if (!shown) {
        return FALSE;
    }
    ++state.swaps;
    return TRUE;
}

int swapBuffersCount() {
    return state.swaps;
}

int liveGlContextCount() {
    return static_cast<int>(state.contexts.size());
}
