// Full-screen windows on Wayland. There a program cannot place or size a window over the screen:
// it asks the compositor to show a surface full screen on one output. A full-screen window is
// therefore one full-screen surface per output that its rectangle covers, each kept in a record
// that owns it and knows its output by name, as swaylock keeps one per output; one GL context
// draws them all. When the outputs or the window's rectangle change, an output newly covered gets
// a surface, one no longer covered or gone loses its own, and the others keep theirs: the picture
// on an output that did not change goes on without a gap.
#include <algorithm>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace {

using sdlplatform::state;
using sdlplatform::wayland::Output;
using sdlplatform::wayland::OutputSurface;
using sdlplatform::wayland::WindowPart;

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

// The outputs the window's rectangle covers now, with their part of its client area.
std::vector<Output> coveredOutputs(const PlatformWindow& window) {
    const RECT covered{window.x, window.y, window.x + window.clientWidth, window.y + window.clientHeight};
    std::vector<Output> found;
    for (Output output : sdlplatform::wayland::outputs()) {
        if (overlaps(output.rect, covered)) {
            output.rect = RECT{output.rect.left - covered.left, output.rect.top - covered.top,
                               output.rect.right - covered.left, output.rect.bottom - covered.top};
            found.push_back(std::move(output));
        }
    }
    return found;
}

const Output* findOutput(const std::vector<Output>& outputs, const std::string& name) {
    const auto found = std::find_if(outputs.begin(), outputs.end(),
                                    [&name](const Output& output) { return output.name == name; });
    return found != outputs.end() ? &*found : nullptr;
}

void showSurface(SDL_Window* surface, bool raise) {
    SDL_ShowWindow(surface);
    if (raise) {
        SDL_RaiseWindow(surface);
    }
}

}  // namespace

namespace sdlplatform::wayland {

bool drawsOnOutputSurfaces(const PlatformWindow& window) {
    return (window.style & WS_POPUP) != 0 && (window.style & WS_CHILD) == 0;
}

const std::vector<OutputSurface>& outputSurfacesOf(const PlatformWindow& window) {
    static const std::vector<OutputSurface> none;
    return window.system != nullptr ? static_cast<const WindowPart&>(*window.system).outputs : none;
}

void dropOutputSurfaces(PlatformWindow* window) {
    systemPart<WindowPart>(*window).outputs.clear();
}

bool coverOutputs(PlatformWindow* window) {
    const std::vector<Output> covered = coveredOutputs(*window);
    if (covered.empty()) {
        return false;  // nothing to show it on: it stays as it was until an output comes back
    }
    std::vector<OutputSurface>& records = systemPart<WindowPart>(*window).outputs;
    PlatformGlContext* current = state.currentContext;
    if (current == nullptr || current->window != window) {
        current = nullptr;
    }
    // The context is current on the first surface; should that one go, it is taken off first (SDL
    // leaves no context current when the surface it is current on goes), and bound again below.
    const bool firstGoes = !records.empty() && findOutput(covered, records.front().output) == nullptr;
    if (current != nullptr && firstGoes) {
        SDL_GL_MakeCurrent(records.front().surface.get(), nullptr);
        state.currentContext = nullptr;
    }
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&covered](const OutputSurface& record) {
                                     return findOutput(covered, record.output) == nullptr;
                                 }),
                  records.end());
    bool made = true;
    for (const Output& output : covered) {
        const auto kept =
            std::find_if(records.begin(), records.end(),
                         [&output](const OutputSurface& record) { return record.output == output.name; });
        if (kept != records.end()) {
            kept->area = output.rect;
            continue;
        }
        SdlWindowHandle surface = fullScreenSurface(window->title, output.display);
        if (surface == nullptr) {
            made = false;
            continue;
        }
        if (window->shown) {
            showSurface(surface.get(), true);
        }
        const Uint32 id = SDL_GetWindowID(surface.get());
        records.push_back(OutputSurface{output.name, std::move(surface), id, output.rect});
    }
    // The context, and everything drawn with it, carries over to the surfaces it has now, and its
    // framebuffer to the window's size.
    if (current != nullptr && !records.empty() && !bindContext(current)) {
        return false;
    }
    return made && !records.empty();
}

}  // namespace sdlplatform::wayland
