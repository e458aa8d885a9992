// Frames when the compositor asks for them: with each buffer swap a surface asks for a frame
// callback (wl_surface.frame), and it is drawn again only once the compositor has answered. A
// compositor answers only for what it shows, so a hidden workspace or an output turned off costs
// no drawing; the answer wakes the message loop, which may be waiting for it.
#include <SDL_syswm.h>
#include <wayland-client.h>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::wayland::FrameRequest;

void frameDone(void* data, wl_callback* callback, uint32_t) {
    auto* request = static_cast<FrameRequest*>(data);
    wl_callback_destroy(callback);
    request->pending = nullptr;
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

constexpr wl_callback_listener kFrameListener = {frameDone};

wl_surface* waylandSurfaceOf(SDL_Window* surface) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (surface == nullptr || SDL_GetWindowWMInfo(surface, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    return info.info.wl.surface;
}

bool overlaps(const GlArea& a, const GlArea& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

namespace sdlplatform::wayland {

FrameRequest::~FrameRequest() {
    forgetFrameRequest(this);
}

void forgetFrameRequest(FrameRequest* request) {
    if (request->pending != nullptr) {
        wl_callback_destroy(request->pending);
        request->pending = nullptr;
    }
}

bool frameWanted(const FrameRequest& request) {
    return request.pending == nullptr;
}

void askForFrame(FrameRequest* request, SDL_Window* surface) {
    wl_surface* waylandSurface = waylandSurfaceOf(surface);
    if (waylandSurface == nullptr) {
        return;
    }
    forgetFrameRequest(request);
    // Made before the swap, so that the swap's commit carries it.
    request->pending = wl_surface_frame(waylandSurface);
    wl_callback_add_listener(request->pending, &kFrameListener, request);
}

bool areaSeen(PlatformWindow* window, const GlArea& area) {
    WindowPart& part = systemPart<WindowPart>(*window);
    if (part.outputs.empty()) {
        return frameWanted(part.ownFrames);
    }
    for (const OutputSurface& output : part.outputs) {
        if (frameWanted(*output.frames) && overlaps(glPartOf(*window, output), area)) {
            return true;
        }
    }
    return false;
}

}  // namespace sdlplatform::wayland
