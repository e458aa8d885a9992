// Asks the Wayland compositor what it offers before SDL's Wayland driver is started on it.
// SDL 2.26's driver sets up the pointer through the record of the compositor's seat while it
// starts and crashes where there is none (weston's headless backend announces no seat); a
// compositor without a seat has no keyboard or pointer to end the program with either.
#include <wayland-client.h>

#include <cstring>
#include <memory>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

struct Offers {
    bool seat = false;
    bool windows = false;  // xdg-shell, the only kind of top-level window SDL makes
};

void noteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* offers = static_cast<Offers*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        offers->seat = true;
    } else if (std::strcmp(interface, "xdg_wm_base") == 0) {
        offers->windows = true;
    }
}

void ignoreGlobalRemoval(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{noteGlobal, ignoreGlobalRemoval};

struct DisplayRelease {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};

struct RegistryRelease {
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
};

}  // namespace

bool sdlplatform::wayland::compositorFits() {
    const std::unique_ptr<wl_display, DisplayRelease> display(wl_display_connect(nullptr));
    if (display == nullptr) {
        return false;
    }
    Offers offers;
    const std::unique_ptr<wl_registry, RegistryRelease> registry(wl_display_get_registry(display.get()));
    if (registry == nullptr || wl_registry_add_listener(registry.get(), &kRegistryListener, &offers) != 0 ||
        wl_display_roundtrip(display.get()) < 0) {
        return false;
    }
    return offers.seat && offers.windows;
}
