// The Wayland display system's table. A client is not told where its windows are and cannot place
// them: a full-screen window is drawn on full-screen surfaces of the outputs it covers
// (wayland_output_surfaces.cpp), any other is one SDL window in the output's real pixels.
#include <algorithm>

#include "app/platform/sdl/wayland/wayland_internal.h"

namespace sdlplatform::wayland {

namespace {

void stop() {
    stopWatchingConnection();
}

// An output that went loses its surfaces at once; one that came is covered once the shell, told
// of it, moves the windows there.
void displaysChanged() {
    for (const auto& window : state.windows) {
        if (drawsOnOutputSurfaces(*window) && !outputSurfacesOf(*window).empty()) {
            coverOutputs(window.get());
        }
    }
    tellWindowsDisplayChanged();
}

bool makeSurfaces(PlatformWindow* window) {
    bool made = false;
    if (drawsOnOutputSurfaces(*window)) {
        dropOutputSurfaces(window);
        made = coverOutputs(window);
    } else {
        forgetFrameRequest(&systemPart<WindowPart>(*window).ownFrames);
        made = plain::makeWindow(window, POINT{0, 0}, pixelsPerUnit(0));
    }
    if (made) {
        watchConnection(window);
    }
    return made;
}

SDL_Window* glSurface(const PlatformWindow& window) {
    const std::vector<OutputSurface>& outputs = outputSurfacesOf(window);
    return outputs.empty() ? window.sdlWindow.get() : outputs.front().surface.get();
}

bool showsSurface(const PlatformWindow& window, Uint32 id) {
    const std::vector<OutputSurface>& outputs = outputSurfacesOf(window);
    return std::any_of(outputs.begin(), outputs.end(),
                       [id](const OutputSurface& output) { return output.id == id; });
}

void show(PlatformWindow* window, bool raise) {
    if (!drawsOnOutputSurfaces(*window)) {
        plain::show(window, raise);
        return;
    }
    for (const OutputSurface& output : outputSurfacesOf(*window)) {
        SDL_ShowWindow(output.surface.get());
        if (raise) {
            SDL_RaiseWindow(output.surface.get());
        }
    }
}

void hide(PlatformWindow* window) {
    if (!drawsOnOutputSurfaces(*window)) {
        plain::hide(window);
        return;
    }
    for (const OutputSurface& output : outputSurfacesOf(*window)) {
        SDL_HideWindow(output.surface.get());
    }
}

// A full-screen window covers the outputs under its new rectangle; any other is only resized.
void place(PlatformWindow* window, const RECT& before) {
    if (!drawsOnOutputSurfaces(*window)) {
        plain::placeAt(window, POINT{0, 0});
        return;
    }
    if (before.left != window->x || before.top != window->y ||
        before.right != window->x + window->clientWidth ||
        before.bottom != window->y + window->clientHeight) {
        coverOutputs(window);
    }
}

POINT position(const PlatformWindow& window) {
    return POINT{window.x, window.y};
}

bool followsSurfaceSize(const PlatformWindow& window) {
    return outputSurfacesOf(window).size() <= 1;
}

// A buffer swap waits for the compositor's next frame, once per surface; the shell paces the
// frames itself.
bool fitContext(PlatformGlContext* context) {
    SDL_GL_SetSwapInterval(0);
    return fitOutputsFramebuffer(context);
}

bool present(PlatformWindow* window) {
    std::vector<OutputSurface>& outputs = systemPart<WindowPart>(*window).outputs;
    if (outputs.size() > 1) {
        return showOnOutputs(window);
    }
    FrameRequest* frames =
        outputs.empty() ? &systemPart<WindowPart>(*window).ownFrames : outputs.front().frames.get();
    askForFrame(frames, glSurface(*window));
    SDL_GL_SwapWindow(glSurface(*window));
    return true;
}

}  // namespace

const DisplaySystem kDisplay = [] {
    DisplaySystem table{};
    table.start = plain::nothing;
    table.stop = stop;
    table.finish = plain::nothing;
    table.monitors = monitors;
    table.displaysChanged = displaysChanged;
    table.pump = plain::nothing;
    table.makeSurfaces = makeSurfaces;
    table.glSurface = glSurface;
    table.showsSurface = showsSurface;
    table.show = show;
    table.hide = hide;
    table.place = place;
    table.position = position;
    table.followsSurfaceSize = followsSurfaceSize;
    table.fitContext = fitContext;
    table.drawIntoArea = drawIntoArea;
    table.copyBetweenDrawables = copyBetweenDrawables;
    table.areaSeen = areaSeen;
    table.present = present;
    table.destroySurface = SDL_DestroyWindow;
    table.isHostWindow = plain::noHost;
    table.hostClientRect = plain::noHostRect;
    table.adoptHost = plain::adoptNoHost;
    table.forgetHost = plain::forgetNoHost;
    table.pointer = plain::sdlPointer;
    table.endIfConnectionLost = endIfConnectionLost;
    table.ownsSurfaces = plain::noOwnSurfaces;
    table.createContext = plain::createSdlContext;
    table.makeCurrent = plain::makeSdlContextCurrent;
    table.deleteContext = plain::deleteSdlContext;
    return table;
}();

}  // namespace sdlplatform::wayland
