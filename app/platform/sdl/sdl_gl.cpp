// Device contexts, pixel formats and GL contexts over SDL's GL support.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/platform/sdl/sdl_internal.h"

namespace {

std::vector<std::unique_ptr<PlatformGlContext>> contexts;
PlatformGlContext* currentContext = nullptr;
int swaps = 0;

PlatformGlContext* findContext(HGLRC glContext) {
    for (const auto& owned : contexts) {
        if (owned.get() == glContext) {
            return owned.get();
        }
    }
    return nullptr;
}

bool usableDeviceContext(HDC deviceContext) {
    return deviceContext != nullptr && sdlplatform::isLiveWindow(deviceContext->window) &&
           deviceContext->window->deviceContext == deviceContext;
}

void deleteContext(PlatformGlContext* context) {
    if (context == currentContext) {
        SDL_GL_MakeCurrent(context->window->sdlWindow, nullptr);
        currentContext = nullptr;
    }
    SDL_GL_DeleteContext(context->context);
    contexts.erase(std::find_if(contexts.begin(), contexts.end(),
                                [context](const auto& owned) { return owned.get() == context; }));
}

}  // namespace

namespace sdlplatform {

void forgetContextsOf(PlatformWindow* window) {
    // A context outliving its window would draw nowhere; Windows invalidates it the same way.
    std::vector<PlatformGlContext*> orphans;
    for (const auto& owned : contexts) {
        if (owned->window == window) {
            orphans.push_back(owned.get());
        }
    }
    for (PlatformGlContext* orphan : orphans) {
        deleteContext(orphan);
    }
}

void releaseDeviceContext(PlatformWindow* window) {
    delete window->deviceContext;
    window->deviceContext = nullptr;
}

void resetGlForTesting() {
    swaps = 0;
    while (!contexts.empty()) {
        deleteContext(contexts.back().get());
    }
}

}  // namespace sdlplatform

HDC GetDC(HWND window) {
    if (sdlplatform::consumeFault(PlatformCall::GetDC) || !sdlplatform::isLiveWindow(window)) {
        return nullptr;
    }
    // Every window owns one device context for its whole life, as with a CS_OWNDC class.
    if (window->deviceContext == nullptr) {
        window->deviceContext = new PlatformDeviceContext{window, 0};
    }
    return window->deviceContext;
}

int ReleaseDC(HWND window, HDC deviceContext) {
    // An own device context stays with its window; releasing it is a no-op that succeeds.
    return sdlplatform::isLiveWindow(window) && window->deviceContext == deviceContext ? 1 : 0;
}

int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (sdlplatform::consumeFault(PlatformCall::ChoosePixelFormat) || !usableDeviceContext(deviceContext) ||
        descriptor == nullptr || descriptor->nSize != sizeof(PIXELFORMATDESCRIPTOR) ||
        (descriptor->dwFlags & PFD_SUPPORT_OPENGL) == 0 || descriptor->iPixelType != PFD_TYPE_RGBA) {
        return 0;
    }
    // One format stands for "what SDL gives for this descriptor"; SetPixelFormat asks for it.
    return 1;
}

BOOL SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor) {
    if (sdlplatform::consumeFault(PlatformCall::SetPixelFormat) || !usableDeviceContext(deviceContext) ||
        descriptor == nullptr || format != 1 || deviceContext->pixelFormat != 0) {
        return FALSE;
    }
    SDL_GL_ResetAttributes();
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
    // The visual of an X window is fixed when it is made, so the window is made again, still hidden,
    // for the format just chosen.
    if (!sdlplatform::realiseWindow(deviceContext->window)) {
        return FALSE;
    }
    deviceContext->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC deviceContext) {
    if (sdlplatform::consumeFault(PlatformCall::CreateContext) || !usableDeviceContext(deviceContext) ||
        deviceContext->pixelFormat == 0) {
        return nullptr;
    }
    PlatformWindow* window = deviceContext->window;
    SDL_GLContext context = SDL_GL_CreateContext(window->sdlWindow);
    if (context == nullptr) {
        return nullptr;
    }
    // SDL makes a new context current; a new WGL context is not, so the previous one comes back.
    if (currentContext != nullptr) {
        SDL_GL_MakeCurrent(currentContext->window->sdlWindow, currentContext->context);
    } else {
        SDL_GL_MakeCurrent(window->sdlWindow, nullptr);
    }
    contexts.push_back(std::make_unique<PlatformGlContext>(PlatformGlContext{context, window}));
    return contexts.back().get();
}

BOOL wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
    if (glContext == nullptr) {
        if (currentContext != nullptr) {
            SDL_GL_MakeCurrent(currentContext->window->sdlWindow, nullptr);
            currentContext = nullptr;
        }
        return TRUE;
    }
    PlatformGlContext* context = findContext(glContext);
    if (sdlplatform::consumeFault(PlatformCall::MakeCurrent) || context == nullptr ||
        !usableDeviceContext(deviceContext) || deviceContext->window != context->window) {
        return FALSE;
    }
    if (SDL_GL_MakeCurrent(context->window->sdlWindow, context->context) != 0) {
        return FALSE;
    }
    currentContext = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC glContext) {
    PlatformGlContext* context = findContext(glContext);
    if (context == nullptr) {
        return FALSE;
    }
    deleteContext(context);
    return TRUE;
}

BOOL SwapBuffers(HDC deviceContext) {
    if (!usableDeviceContext(deviceContext)) {
        return FALSE;
    }
    SDL_GL_SwapWindow(deviceContext->window->sdlWindow);
    ++swaps;
    return TRUE;
}

int swapBuffersCount() {
    return swaps;
}

int liveGlContextCount() {
    return static_cast<int>(contexts.size());
}
