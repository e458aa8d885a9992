// Several monitors side by side in one window, each showing the figure: the frame's cost against
// one monitor of the same size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_bench.h"
#include "scene/scene_viewport.h"
#include "stats.h"

struct MonitorCase {
    std::string name;
    // The monitors left to right, bottoms aligned; the window is as wide as all of them together
    // and as high as the highest.
    std::vector<SceneViewport> monitors;
    // The case whose frame counts as one monitor's, for the ratio; its own index for itself.
    int single = 0;
};

struct MonitorResult {
    MonitorCase monitorCase;
    int width = 0;
    int height = 0;
    int frames = 0;
    // Milliseconds per frame, wall clock and the process's CPU.
    Summary frame;
    Summary frameCpu;
    // Median CPU per frame against the one monitor's median.
    double ratioCpu = 0.0;
    // Pixels of a monitor that differ from the first monitor of its size, over all monitors of each
    // round's last frame: 0 when every copy is exact.
    std::int64_t copyDifferences = 0;
};

// The standard cases: one, two and three 1920x1080 monitors, 1920x1080 beside 1280x720, and one and
// two at 3840x2160.
std::vector<MonitorCase> standardMonitorCases();
// Every case measured at `variant`, each in a window of its own, `budget.frames` frames in all
// over the rounds.
std::vector<MonitorResult> runMonitorCases(const std::vector<MonitorCase>& cases, const Variant& variant,
                                           const FrameBudget& budget);
