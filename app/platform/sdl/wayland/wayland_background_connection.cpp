// The program's own connection to the Wayland compositor for the desktop's background: the
// compositor, its layer shell and its outputs, followed as they come and go, and the EGL display
// every background surface is drawn through. libwayland connects to the socket a lock screen or
// sway hands over in WAYLAND_SOCKET, or to WAYLAND_DISPLAY's.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/platform/platform.h"
#include "app/platform/sdl/wayland/wayland_background.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

using sdlplatform::session;
using sdlplatform::wayland::BackgroundConnection;
using sdlplatform::wayland::BackgroundOutput;

// Version 3 of the layer shell is what every compositor here offers (KWin 5.27's newest); nothing
// after it is needed.
constexpr std::uint32_t kLayerShellVersion = 3;
// Version 2 brings the output's scale and the event that closes a description, version 4 the
// output's name, which older compositors do not tell.
constexpr std::uint32_t kOutputVersion = 2;
// Doubles as the ceiling for binding an output, so an output bound at this version names itself
// through wl_output and askName leaves it alone.
constexpr std::uint32_t kNamedOutputVersion = 4;
// xdg-output names outputs from its version 2.
constexpr std::uint32_t kOutputNamesVersion = 2;
constexpr std::uint32_t kCompositorVersion = 4;

// Does nothing, but has to exist: libwayland aborts the program when an event arrives whose
// listener entry is null.
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}

// A compositor may announce several modes for one output; those without the current flag are
// passed over, so the size kept is that of the mode in use.
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) {
        return;
    }
    auto* output = static_cast<BackgroundOutput*>(data);
    output->width = width;
    output->height = height;
}

// Closes a batch of wl_output events, the first as well as later changes. The record counts in
// backgroundPlaces from here on. The session's pointer can be followed because openBackground
// stores the connection there before it handles any event.
void outputDone(void* data, wl_output*) {
    static_cast<BackgroundOutput*>(data)->ready = true;
    session.wayland.background->outputsChanged = true;
}

// Held to at least 1, so a zero or negative factor never reaches the record.
void outputScale(void* data, wl_output*, int32_t factor) {
    static_cast<BackgroundOutput*>(data)->scale = std::max(factor, 1);
}

// The text belongs to libwayland and lasts only for the call, so it is copied into the string. No
// change is flagged here, because the done event that closes the batch does that.
void outputName(void* data, wl_output*, const char* name) {
    static_cast<BackgroundOutput*>(data)->outputName = name;
}

void outputDescription(void*, wl_output*, const char*) {}

// The entries stand in the protocol's order of events, which libwayland uses as an index. All six
// are filled, since an output may be bound at version 4, the version that adds the last two.
const wl_output_listener kOutputListener{outputGeometry, outputMode, outputDone,
                                         outputScale,    outputName, outputDescription};

void describedPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void describedSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void describedDone(void*, zxdg_output_v1*) {}
void describedText(void*, zxdg_output_v1*, const char*) {}

// The name may come after the output's description is done: the windows hear of it again.
void describedName(void* data, zxdg_output_v1*, const char* name) {
    // The name decides whether covered() accepts the output, so a late one can change which
    // outputs get a place, even when nothing else about them changed.
    static_cast<BackgroundOutput*>(data)->outputName = name;
    session.wayland.background->outputsChanged = true;
}

const zxdg_output_v1_listener kNameListener{describedPosition, describedSize, describedDone, describedName,
                                            describedText};

// An output that wl_output does not name is named through xdg-output, where the compositor has it.
void askName(const BackgroundConnection& connection, BackgroundOutput* output) {
    // The version asked for is the bound one, not the constant: an output offered at version 3 is
    // bound at 3 and goes through xdg-output, one offered at 5 is bound at 4 and does not. The
    // check of nameSource keeps a second call from making a second object for the same output.
    if (connection.outputNames == nullptr || output->nameSource != nullptr ||
        wl_output_get_version(output->output) >= kNamedOutputVersion) {
        return;
    }
    output->nameSource = zxdg_output_manager_v1_get_xdg_output(connection.outputNames, output->output);
    zxdg_output_v1_add_listener(output->nameSource, &kNameListener, output);
}

// Runs for each global during openBackground's first roundtrip, and again when an output is
// plugged in later. Binding above the offered version is a protocol error that ends the
// connection, hence the smaller of the offered and the wanted version at each bind.
void addGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* connection = static_cast<BackgroundConnection*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        connection->compositor = static_cast<wl_compositor*>(wl_registry_bind(
            registry, name, &wl_compositor_interface, std::min(version, kCompositorVersion)));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        connection->layerShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
            registry, name, &zwlr_layer_shell_v1_interface, std::min(version, kLayerShellVersion)));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 &&
               version >= kOutputNamesVersion) {
        connection->outputNames = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, kOutputNamesVersion));
        // Globals come in no fixed order. Outputs announced before the name manager are asked
        // here, those announced after it in the branch below.
        for (const auto& output : connection->outputs) {
            askName(*connection, output.get());
        }
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= kOutputVersion) {
        auto output = std::make_unique<BackgroundOutput>();
        output->name = name;
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kNamedOutputVersion)));
        // The listener keeps the record's bare address. Moving the unique_ptr into the vector, or
        // the vector growing, leaves the record where it is, so the address holds until the record
        // is erased.
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        askName(*connection, output.get());
        connection->outputs.push_back(std::move(output));
    }
}

// An output that goes takes its surfaces with it, before its record goes.
void removeGlobal(void* data, wl_registry*, uint32_t name) {
    auto* connection = static_cast<BackgroundConnection*>(data);
    auto& outputs = connection->outputs;
    const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                   [name](const auto& output) { return output->name == name; });
    // The compositor reports the removal of any global by number, so a name that matches no output
    // is ignored.
    if (gone == outputs.end()) {
        return;
    }
    sdlplatform::wayland::dropBackgroundSurfacesOf(name);
    outputs.erase(gone);
    connection->outputsChanged = true;
}

const wl_registry_listener kRegistryListener{addGlobal, removeGlobal};

// Eight bits a channel exactly: EGL ranks configs of more colour bits first (ten a channel), which
// the program and the compositor would both pay for at every pixel. No alpha where there is a
// config without: the compositor has nothing behind the background to blend it with.
EGLConfig eightBitConfig(EGLDisplay egl) {
    // The colour sizes are minimums to EGL, so ten-bit configs match this list too; the exact test
    // is made in the loop below.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    constexpr EGLint kMostConfigs = 64;
    EGLConfig configs[kMostConfigs];
    EGLint count = 0;
    if (eglChooseConfig(egl, attributes, configs, kMostConfigs, &count) != EGL_TRUE) {
        return nullptr;
    }
    // Holds the first eight-bit config with alpha as a fallback. With configs of 10/10/10/2,
    // 8/8/8/8 and 8/8/8/0 bits, the first is skipped, the second kept here and the third returned;
    // without the third, the second is the result. Null means nothing matched.
    EGLConfig chosen = nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint red = 0;
        EGLint green = 0;
        EGLint blue = 0;
        EGLint alpha = 0;
        eglGetConfigAttrib(egl, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(egl, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(egl, configs[i], EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(egl, configs[i], EGL_ALPHA_SIZE, &alpha);
        if (red != 8 || green != 8 || blue != 8) {
            continue;
        }
        if (alpha == 0) {
            return configs[i];
        }
        if (chosen == nullptr) {
            chosen = configs[i];
        }
    }
    return chosen;
}

bool startEgl(BackgroundConnection* connection) {
    connection->egl = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, connection->display, nullptr);
    if (connection->egl == EGL_NO_DISPLAY || eglInitialize(connection->egl, nullptr, nullptr) != EGL_TRUE) {
        // Cleared so that the connection's destructor does not terminate a display that was never
        // initialised. When a later step fails the display stays set, and the destructor
        // terminates it.
        connection->egl = EGL_NO_DISPLAY;
        return false;
    }
    connection->config = eightBitConfig(connection->egl);
    return eglBindAPI(EGL_OPENGL_API) == EGL_TRUE && connection->config != nullptr;
}

// Every output when none is chosen; an output without a name is none of those chosen.
bool covered(const BackgroundOutput& output) {
    // Names are compared whole and by case. While outputs are chosen, one whose name has not come
    // yet is left out until describedName or the next done event flags the change.
    const std::vector<std::string>& chosen = session.wayland.backgroundOutputs;
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), output.outputName) != chosen.end();
}

const char* socketName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && name[0] != '\0' ? name : "the Wayland socket handed over";
}

}  // namespace

namespace sdlplatform::wayland {

// The xdg-output object was made from the wl_output, so it goes first.
BackgroundOutput::~BackgroundOutput() {
    if (nameSource != nullptr) {
        zxdg_output_v1_destroy(nameSource);
    }
    if (output != nullptr) {
        wl_output_destroy(output);
    }
}

// The order matters. The outputs are cleared by hand because members are destroyed after this
// body, when the display they belong to would already be disconnected. EGL also works over this
// connection and ends before it closes; the disconnect comes last.
BackgroundConnection::~BackgroundConnection() {
    outputs.clear();
    if (egl != EGL_NO_DISPLAY) {
        eglTerminate(egl);
    }
    if (outputNames != nullptr) {
        zxdg_output_manager_v1_destroy(outputNames);
    }
    if (layerShell != nullptr) {
        zwlr_layer_shell_v1_destroy(layerShell);
    }
    if (compositor != nullptr) {
        wl_compositor_destroy(compositor);
    }
    if (registry != nullptr) {
        wl_registry_destroy(registry);
    }
    if (display != nullptr) {
        wl_display_disconnect(display);
    }
}

}  // namespace sdlplatform::wayland

void sdlplatform::wayland::BackgroundConnectionRelease::operator()(BackgroundConnection* connection) const {
    delete connection;
}

namespace sdlplatform::wayland {

// Calling it again once open does nothing and returns true. Each failure after connecting resets
// the session's pointer, whose destructor undoes as much as was set up, so a later call starts
// afresh.
bool openBackground() {
    if (session.wayland.background != nullptr) {
        return true;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "prismhollow: cannot connect to the Wayland compositor (%s)\n", socketName());
        return false;
    }
    // Stored before the roundtrips below, since outputDone and describedName reach the connection
    // through the session and not through their data.
    session.wayland.background.reset(new BackgroundConnection);
    BackgroundConnection* connection = session.wayland.background.get();
    connection->display = display;
    connection->registry = wl_display_get_registry(display);
    // The globals, then the outputs' descriptions.
    if (connection->registry == nullptr ||
        wl_registry_add_listener(connection->registry, &kRegistryListener, connection) != 0 ||
        wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "prismhollow: the Wayland compositor (%s) did not answer\n", socketName());
        session.wayland.background.reset();
        return false;
    }
    if (connection->compositor == nullptr || connection->layerShell == nullptr) {
        std::fprintf(
            stderr,
            "prismhollow: the Wayland compositor offers no background layer (zwlr_layer_shell_v1), so "
            "there is no desktop background to draw on; sway, KDE Plasma, Hyprland, river and niri "
            "offer one, GNOME and weston do not\n");
        session.wayland.background.reset();
        return false;
    }
    if (!startEgl(connection)) {
        std::fprintf(stderr, "prismhollow: EGL cannot draw on the Wayland compositor's surfaces\n");
        session.wayland.background.reset();
        return false;
    }
    return true;
}

// Must not be called before openBackground has succeeded, as the pointer is followed unchecked.
BackgroundConnection& background() {
    return *session.wayland.background;
}

std::vector<BackgroundPlace> backgroundPlaces() {
    std::vector<BackgroundPlace> places;
    int left = 0;
    for (const auto& output : background().outputs) {
        if (!output->ready || output->width <= 0 || output->height <= 0 || !covered(*output)) {
            continue;
        }
        // Outputs of 1920x1080 and 2560x1440 get (0, 0, 1920, 1080) and (1920, 0, 4480, 1440). One
        // that was skipped leaves no gap, so the places of those after it shift when it comes or
        // goes.
        places.push_back({output->name, RECT{left, 0, left + output->width, output->height}});
        left += output->width;
    }
    return places;
}

void dispatchBackground(int timeoutMilliseconds) {
    wl_display* display = background().display;
    bool failed = wl_display_dispatch_pending(display) < 0;
    // A read can be prepared only while the queue is empty; until then the waiting events are
    // handled, which may queue more. Once it succeeds, the read must be either carried out or
    // cancelled on each path below.
    while (!failed && wl_display_prepare_read(display) != 0) {
        failed = wl_display_dispatch_pending(display) < 0;
    }
    if (failed) {
        endIfBackgroundLost();
        return;
    }
    // EAGAIN means the socket is full for now: the rest stays queued for a later flush, and the
    // connection is still good.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        endWithLostDisplay(socketName());
    }
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    // A timeout of 0 looks without waiting, a negative one waits without limit. A timeout or an
    // interrupting signal leads to the cancel below.
    if (poll(&connection, 1, timeoutMilliseconds) > 0) {
        if (wl_display_read_events(display) < 0) {
            endWithLostDisplay(socketName());
        }
    } else {
        wl_display_cancel_read(display);
    }
    // Reading only sorts the events into queues; the listeners run here.
    if (wl_display_dispatch_pending(display) < 0) {
        endIfBackgroundLost();
    }
}

void endIfBackgroundLost() {
    // The pointer is tested first, so this may be called when no background was opened. libwayland
    // keeps a connection's error once set, so the check also finds a failure from an earlier call.
    if (session.wayland.background != nullptr && wl_display_get_error(background().display) != 0) {
        endWithLostDisplay(socketName());
    }
}

}  // namespace sdlplatform::wayland

void chooseBackgroundOutputs(const std::vector<std::string>& names) {
    // Replaces the earlier choice; an empty list means all outputs. It is consulted each time
    // backgroundPlaces runs, so the names may be set before the connection is opened.
    sdlplatform::session.wayland.backgroundOutputs = names;
}
