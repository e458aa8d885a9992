// A window on the Wayland desktop's background: one surface of the compositor's background layer
// per output, each in a record that owns it and knows its output by its name in the registry, as
// swaylock keeps one per output. A surface is anchored to every edge of its output and sized by the
// compositor, reserves no room (exclusive zone -1), and takes neither the keyboard nor the
// pointer. An output that comes gets a surface; one that goes takes its surface with it.
#include <algorithm>

#include "app/platform/sdl/wayland/wayland_background.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::background;
using sdlplatform::wayland::BackgroundPlace;
using sdlplatform::wayland::BackgroundSurface;
using sdlplatform::wayland::BackgroundWindowPart;

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

int scaleOf(std::uint32_t name) {
    for (const auto& output : background().outputs) {
        if (output->name == name) {
            return output->scale;
        }
    }
    return 1;
}

// The compositor's size is in its scaled units; the buffer has the output's pixels.
void configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
    auto* record = static_cast<BackgroundSurface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    const int scale = scaleOf(record->output);
    const int pixelWidth = static_cast<int>(std::max<uint32_t>(width, 1)) * scale;
    const int pixelHeight = static_cast<int>(std::max<uint32_t>(height, 1)) * scale;
    wl_surface_set_buffer_scale(record->surface, scale);
    if (record->eglWindow == nullptr) {
        record->eglWindow = wl_egl_window_create(record->surface, pixelWidth, pixelHeight);
        record->eglSurface =
            record->eglWindow != nullptr
                ? eglCreatePlatformWindowSurface(record->egl, background().config, record->eglWindow, nullptr)
                : EGL_NO_SURFACE;
    } else {
        wl_egl_window_resize(record->eglWindow, pixelWidth, pixelHeight, 0, 0);
    }
    record->configured = record->eglSurface != EGL_NO_SURFACE;
    record->frameDue = true;
}

void closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<BackgroundSurface*>(data)->closed = true;
    background().outputsChanged = true;
}

const zwlr_layer_surface_v1_listener kLayerListener{configure, closed};

std::unique_ptr<BackgroundSurface> makeSurface(const BackgroundPlace& place) {
    auto& connection = background();
    const auto output = std::find_if(connection.outputs.begin(), connection.outputs.end(),
                                     [&place](const auto& known) { return known->name == place.output; });
    auto record = std::make_unique<BackgroundSurface>();
    record->output = place.output;
    record->egl = connection.egl;
    record->area = place.rect;
    record->surface = wl_compositor_create_surface(connection.compositor);
    if (record->surface == nullptr || output == connection.outputs.end()) {
        return nullptr;
    }
    // An empty input region: the pointer passes through to whatever lies below.
    wl_region* nowhere = wl_compositor_create_region(connection.compositor);
    wl_surface_set_input_region(record->surface, nowhere);
    wl_region_destroy(nowhere);
    record->layer =
        zwlr_layer_shell_v1_get_layer_surface(connection.layerShell, record->surface, (*output)->output,
                                              ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "prismhollow");
    zwlr_layer_surface_v1_add_listener(record->layer, &kLayerListener, record.get());
    zwlr_layer_surface_v1_set_anchor(record->layer, kAllEdges);
    zwlr_layer_surface_v1_set_exclusive_zone(record->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(record->layer, 0);
    wl_surface_commit(record->surface);
    return record;
}

bool placeIn(const std::vector<BackgroundPlace>& places, std::uint32_t output, RECT* area) {
    const auto found = std::find_if(places.begin(), places.end(), [output](const BackgroundPlace& place) {
        return place.output == output;
    });
    if (found == places.end()) {
        return false;
    }
    *area = found->rect;
    return true;
}

}  // namespace

namespace sdlplatform::wayland {

BackgroundSurface::~BackgroundSurface() {
    if (frame != nullptr) {
        wl_callback_destroy(frame);
    }
    if (eglSurface != EGL_NO_SURFACE) {
        eglDestroySurface(egl, eglSurface);
    }
    if (eglWindow != nullptr) {
        wl_egl_window_destroy(eglWindow);
    }
    if (layer != nullptr) {
        zwlr_layer_surface_v1_destroy(layer);
    }
    if (surface != nullptr) {
        wl_surface_destroy(surface);
    }
}

bool drawsOnBackground(const PlatformWindow& window) {
    return dynamic_cast<const BackgroundWindowPart*>(window.system.get()) != nullptr;
}

std::vector<std::unique_ptr<BackgroundSurface>>& backgroundSurfacesOf(PlatformWindow& window) {
    return systemPart<BackgroundWindowPart>(window).surfaces;
}

bool coverBackground(PlatformWindow* window) {
    const std::vector<BackgroundPlace> places = backgroundPlaces();
    auto& surfaces = backgroundSurfacesOf(*window);
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(),
                                  [&places](const auto& record) {
                                      RECT area{};
                                      return record->closed || !placeIn(places, record->output, &area);
                                  }),
                   surfaces.end());
    bool made = true;
    for (const BackgroundPlace& place : places) {
        const auto kept = std::find_if(surfaces.begin(), surfaces.end(), [&place](const auto& record) {
            return record->output == place.output;
        });
        if (kept != surfaces.end()) {
            (*kept)->area = place.rect;
            continue;
        }
        std::unique_ptr<BackgroundSurface> record = makeSurface(place);
        if (record == nullptr) {
            made = false;
            continue;
        }
        surfaces.push_back(std::move(record));
    }
    // The compositor sizes the new surfaces before they are drawn.
    return wl_display_roundtrip(background().display) >= 0 && made;
}

void dropBackgroundSurfacesOf(std::uint32_t output) {
    for (const auto& window : state.windows) {
        if (!drawsOnBackground(*window)) {
            continue;
        }
        auto& surfaces = backgroundSurfacesOf(*window);
        const auto gone = std::find_if(surfaces.begin(), surfaces.end(),
                                       [output](const auto& record) { return record->output == output; });
        if (gone == surfaces.end()) {
            continue;
        }
        // A context current on the surface that goes is taken off it first.
        if (state.currentContext != nullptr && state.currentContext->window == window.get() &&
            eglGetCurrentSurface(EGL_DRAW) == (*gone)->eglSurface) {
            eglMakeCurrent(background().egl, EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
        }
        surfaces.erase(gone);
    }
}

}  // namespace sdlplatform::wayland
