// What the files of the desktop's background on Wayland share with each other and with nothing
// else. A window on the background is drawn on one surface of the compositor's background layer
// per output, made on the program's own connection and drawn with EGL directly: SDL makes no layer
// surfaces, and the compositor may offer nothing else (a lock screen hands its background program
// a connection that offers only the outputs, surfaces and the layer shell).
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/sdl/sdl_state.h"

// The protocol's C code names an argument "namespace", which C++ reserves.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

struct zxdg_output_v1;
struct zxdg_output_manager_v1;

namespace sdlplatform::wayland {

// An output as the compositor announced it, known by its name in the registry.
struct BackgroundOutput {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    // The compositor's name for it ("HEADLESS-1", "DP-1"), which sway's configuration uses, and
    // where a compositor before wl_output version 4 tells it.
    std::string outputName;
    zxdg_output_v1* nameSource = nullptr;
    // Its current mode, in pixels, and its scale.
    int width = 0;
    int height = 0;
    int scale = 1;
    // Described in full at least once.
    bool ready = false;

    BackgroundOutput() = default;
    BackgroundOutput(const BackgroundOutput&) = delete;
    BackgroundOutput& operator=(const BackgroundOutput&) = delete;
    BackgroundOutput(BackgroundOutput&&) = delete;
    BackgroundOutput& operator=(BackgroundOutput&&) = delete;
    ~BackgroundOutput();
};

struct BackgroundConnection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* outputNames = nullptr;
    std::vector<std::unique_ptr<BackgroundOutput>> outputs;
    EGLDisplay egl = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    // An output came, went or changed since the windows were last told.
    bool outputsChanged = false;

    BackgroundConnection() = default;
    BackgroundConnection(const BackgroundConnection&) = delete;
    BackgroundConnection& operator=(const BackgroundConnection&) = delete;
    BackgroundConnection(BackgroundConnection&&) = delete;
    BackgroundConnection& operator=(BackgroundConnection&&) = delete;
    ~BackgroundConnection();
};

// One output's layer surface of a window on the background, which it owns.
struct BackgroundSurface {
    std::uint32_t output = 0;
    EGLDisplay egl = EGL_NO_DISPLAY;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    wl_callback* frame = nullptr;
    // The output's part of the window's client area, from its top left.
    RECT area{};
    // The compositor has sized it; a frame is due (the first, or the compositor asked for the
    // next); drawn into since the last buffer swap; the compositor took it away.
    bool configured = false;
    bool frameDue = false;
    bool drawn = false;
    bool closed = false;
    bool intervalSet = false;

    BackgroundSurface() = default;
    BackgroundSurface(const BackgroundSurface&) = delete;
    BackgroundSurface& operator=(const BackgroundSurface&) = delete;
    BackgroundSurface(BackgroundSurface&&) = delete;
    BackgroundSurface& operator=(BackgroundSurface&&) = delete;
    ~BackgroundSurface();
};

struct BackgroundWindowPart : WindowSystemPart {
    std::vector<std::unique_ptr<BackgroundSurface>> surfaces;
};

// The connection (wayland_background_connection.cpp), once openBackground (display_system.h) has
// opened it.
BackgroundConnection& background();
// The outputs described in full that the background covers, in the order they came, with their rectangles in
// a row from (0, 0) in their real pixels.
struct BackgroundPlace {
    std::uint32_t output;
    RECT rect;
};
std::vector<BackgroundPlace> backgroundPlaces();
// Sends what is queued and handles what the compositor has sent, waiting for it up to
// `timeoutMilliseconds`; a connection that failed ends the program.
void dispatchBackground(int timeoutMilliseconds);
void endIfBackgroundLost();

// A window's surfaces (wayland_background_surfaces.cpp): one for each output there is now, those
// of outputs gone dropped; false when one could not be made.
bool coverBackground(PlatformWindow* window);
void dropBackgroundSurfacesOf(std::uint32_t output);
std::vector<std::unique_ptr<BackgroundSurface>>& backgroundSurfacesOf(PlatformWindow& window);
bool drawsOnBackground(const PlatformWindow& window);

// Drawing them (wayland_background_drawing.cpp): the GL context, each output's part on its surface,
// copies between surfaces, and the buffer swap of the surfaces whose frame is due.
void* createBackgroundContext(PlatformWindow* window);
bool makeBackgroundContextCurrent(PlatformWindow* window, void* context);
void deleteBackgroundContext(void* context);
GlArea drawIntoBackgroundArea(PlatformWindow* window, const GlArea& area);
bool copyBetweenBackgroundSurfaces(PlatformWindow* window, const GlArea& from, const GlArea& to);
bool presentOnBackground(PlatformWindow* window);

}  // namespace sdlplatform::wayland
