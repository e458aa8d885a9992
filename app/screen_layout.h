// The screens the saver covers: the virtual screen that holds every monitor, and each monitor's
// place in a window that covers the virtual screen.
#pragma once

#include <vector>

#include "app/platform/win32_api.h"
#include "app/run_settings.h"
#include "scene/scene_viewport.h"

struct ScreenLayout {
    RECT virtualScreen{};
    std::vector<RECT> monitors;  // in screen coordinates
    std::size_t primary = 0;     // the index of the primary monitor, the one the system calls main
};

// The system's monitors and virtual screen; false when there is no display or no monitor in it.
bool measureScreens(ScreenLayout* layout);

// Each monitor as a viewport of a window covering the virtual screen, cut to it; a monitor that
// shows the same rectangle as one before it (a mirrored display) is left out.
std::vector<SceneViewport> monitorViewports(const ScreenLayout& layout);

// The viewports of a saver's window over the virtual screen, as the monitor choice lays them out:
// one on each monitor, one over the whole virtual screen, or only the primary's. The rest of the
// window stays black.
std::vector<SceneViewport> saverViewports(const ScreenLayout& layout, MonitorChoice choice);
