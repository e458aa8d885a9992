// What the Wayland display systems keep: for the session, the thread that watches SDL's connection
// and the program's own connection to the desktop's background; for a full-screen window, one
// surface per output it covers; for every such surface, whether the compositor wants its next
// frame; for its GL context, the framebuffer a part of the window that crosses outputs is drawn
// into; for a window on the background, one layer surface per output.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/sdl/sdl_internal.h"

struct wl_callback;

namespace sdlplatform::wayland {

// A surface's frames as the compositor asks for them (wayland_frame_requests.cpp): with each
// buffer swap the surface asks to be told when the compositor wants its next frame, and until
// it is told, nobody sees the surface (a hidden workspace, an output turned off) and it is not
// drawn. One that was never swapped is wanted.
struct FrameRequest {
    wl_callback* pending = nullptr;

    FrameRequest() = default;
    FrameRequest(const FrameRequest&) = delete;
    FrameRequest& operator=(const FrameRequest&) = delete;
    FrameRequest(FrameRequest&&) = delete;
    FrameRequest& operator=(FrameRequest&&) = delete;
    ~FrameRequest();
};

// A thread that watches the connection for the compositor hanging up (wayland_connection_watch.cpp);
// stopped and joined when released.
struct ConnectionWatch {
    int connection = -1;
    std::string displayName;
    std::atomic<bool> stopping{false};
    std::thread thread;

    ConnectionWatch() = default;
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;
    ConnectionWatch(ConnectionWatch&&) = delete;
    ConnectionWatch& operator=(ConnectionWatch&&) = delete;
    ~ConnectionWatch() {
        stopping = true;
        if (thread.joinable()) {
            thread.join();
        }
    }
};

// The program's own connection to the compositor for drawing on the desktop's background
// (wayland_background_connection.cpp), with its outputs and its EGL display; released last.
struct BackgroundConnection;
struct BackgroundConnectionRelease {
    void operator()(BackgroundConnection* connection) const;
};

struct Session {
    // From the first window until the video stops, before SDL closes the connection.
    std::unique_ptr<ConnectionWatch> connectionWatch;
    // From GetShellWindow until the video has stopped.
    std::unique_ptr<BackgroundConnection, BackgroundConnectionRelease> background;
    // The outputs the background covers, by name; empty for every output.
    std::vector<std::string> backgroundOutputs;
};

// One output's full-screen surface of a full-screen window, which it owns; the output is known by
// its name, which stays its own while it is there however the others come and go.
struct OutputSurface {
    std::string output;
    SdlWindowHandle surface;
    Uint32 id = 0;
    // The output's part of the window's client area, counted from its top left.
    RECT area{};
    // Drawn into since the last buffer swap.
    bool drawn = false;
    // Released before the surface it was asked on.
    std::unique_ptr<FrameRequest> frames = std::make_unique<FrameRequest>();
};

struct WindowPart : WindowSystemPart {
    // A full-screen window's surfaces, one per output it covers; empty for every other window,
    // which has an SDL window of its own.
    std::vector<OutputSurface> outputs;
    // The frames of the window's own SDL window, which goes after this part.
    FrameRequest ownFrames;
};

// Where a part of a window over several outputs that crosses outputs is drawn, before each
// output's share is copied to its surface; it goes with the context, or when the window's size
// changes.
struct OutputsFramebuffer : ContextSystemPart {
    unsigned int framebuffer = 0;
    unsigned int colourBuffer = 0;
    int width = 0;
    int height = 0;
    // Drawn into since the last buffer swap.
    bool drawn = false;
};

}  // namespace sdlplatform::wayland
