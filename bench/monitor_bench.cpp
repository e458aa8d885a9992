// The several-monitor frames (monitor_bench.h). The program draws each size of monitor once and
// copies it to the others, so two equal monitors should cost little more than one.
#include "monitor_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "common/gl.h"

namespace {

using Clock = std::chrono::steady_clock;

// The frame budget is divided among the rounds: 32 frames become 8 per round for each case.
constexpr int kMonitorRounds = 4;

// Places the monitors left to right with no gap, all at y = 0. `single` is the index, in the
// finished list of cases, of the one-monitor case this one is measured against.
MonitorCase sideBySide(const std::string& name, const std::vector<std::pair<int, int>>& sizes, int single) {
    MonitorCase monitorCase{name, {}, single};
    int x = 0;
    for (const auto& [width, height] : sizes) {
        monitorCase.monitors.push_back({x, 0, width, height});
        x += width;
    }
    return monitorCase;
}

// Compares each monitor after the first with the earliest one of its size. The search cannot fail,
// because a monitor matches itself; one that is the first of its size is compared with itself and
// adds nothing. `width` is the whole window's, in pixels, and the rows must be packed without
// padding.
std::int64_t differingFromFirstOfSize(const std::vector<std::uint8_t>& rgb, int width,
                                      const std::vector<SceneViewport>& monitors) {
    std::int64_t count = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const SceneViewport& copy = monitors[i];
        const auto first = std::find_if(monitors.begin(), monitors.end(), [&](const SceneViewport& m) {
            return m.width == copy.width && m.height == copy.height;
        });
        for (int y = 0; y < copy.height; ++y) {
            for (int x = 0; x < copy.width; ++x) {
                const std::size_t a = (static_cast<std::size_t>(first->y + y) * width + first->x + x) * 3;
                // In a window 3840 wide, the top-left pixel of a second monitor at x = 1920 starts
                // at byte 5760, and its counterpart in the first at byte 0.
                const std::size_t b = (static_cast<std::size_t>(copy.y + y) * width + copy.x + x) * 3;
                count += std::equal(&rgb[a], &rgb[a] + 3, &rgb[b]) ? 0 : 1;
            }
        }
    }
    return count;
}

struct MonitorSamples {
    int width = 0;
    int height = 0;
    std::vector<double> wall;
    std::vector<double> cpu;
    std::int64_t copyDifferences = 0;
};

// `frames` frames of the case in a window of its own, the samples added to `samples`; every round
// starts the same sequence of frames over.
void sampleMonitorCase(const MonitorCase& monitorCase, const Variant& variant, const FrameBudget& budget,
                       int frames, MonitorSamples* samples) {
    // The window is the smallest that holds all the monitors from the origin: 1920x1080 beside
    // 1280x720 needs 3200x1080. Later rounds arrive at the same size again.
    for (const SceneViewport& monitor : monitorCase.monitors) {
        samples->width = std::max(samples->width, monitor.x + monitor.width);
        samples->height = std::max(samples->height, monitor.y + monitor.height);
    }
    SceneRig rig(samples->width, samples->height);
    if (!rig.ready()) {
        std::fprintf(stderr, "no GL context or scene at %dx%d\n", samples->width, samples->height);
        return;
    }
    Kaleidoscope& scene = rig.scene();
    scene.viewports = monitorCase.monitors;

    // Each call makes a new rig, so the warm-up is repeated every round and stays out of the
    // samples.
    rig.restart(variant);
    for (int i = 0; i < budget.warmUpFrames; ++i) {
        rig.nextFrame();
        scene.renderFrame();
    }
    // Worked out from the round's own frames, so each round spans the whole stretch: 64 * 30 / 8 =
    // 240 steps between samples.
    const int stride = std::max(1, static_cast<int>(budget.sceneSeconds * 30.0 / frames));
    rig.restart(variant);
    for (int i = 0; i < frames; ++i) {
        rig.nextFrame(stride);
        // Finishes earlier GL work, such as the previous frame's, before the clocks start.
        glFinish();
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuMs();
        scene.renderFrame();
        glFinish();
        samples->wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        samples->cpu.push_back(processCpuMs() - cpuStart);
    }
    // Checks only the round's last frame, after the timing is done; the counts add up over the
    // rounds.
    samples->copyDifferences +=
        differingFromFirstOfSize(rig.gl().readRgb(), samples->width, monitorCase.monitors);
}

}  // namespace

// The final argument is a position in this very list: 0 is the single 1920x1080 monitor and 4 the
// single 3840x2160 one. Inserting or reordering cases means updating these numbers.
std::vector<MonitorCase> standardMonitorCases() {
    return {
        sideBySide("one", {{1920, 1080}}, 0),
        sideBySide("two", {{1920, 1080}, {1920, 1080}}, 0),
        sideBySide("three", {{1920, 1080}, {1920, 1080}, {1920, 1080}}, 0),
        sideBySide("two sizes", {{1920, 1080}, {1280, 720}}, 0),
        sideBySide("one", {{3840, 2160}}, 4),
        sideBySide("two", {{3840, 2160}, {3840, 2160}}, 4),
    };
}

std::vector<MonitorResult> runMonitorCases(const std::vector<MonitorCase>& cases, const Variant& variant,
                                           const FrameBudget& budget) {
    // The cases take turns, a few frames each per round, so that a change in the machine's load
    // falls on all of them alike rather than on whichever ran then.
    const int frames = std::max(1, budget.frames / kMonitorRounds);
    std::vector<MonitorSamples> samples(cases.size());
    for (int round = 0; round < kMonitorRounds; ++round) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::fprintf(stderr, "monitors: %s, %zu, round %d...\n", cases[i].name.c_str(),
                         cases[i].monitors.size(), round + 1);
            sampleMonitorCase(cases[i], variant, budget, frames, &samples[i]);
        }
    }
    std::vector<MonitorResult> results;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        MonitorResult result;
        result.monitorCase = cases[i];
        result.width = samples[i].width;
        result.height = samples[i].height;
        // Counts the samples actually taken, so a round whose rig was not ready lowers it.
        result.frames = static_cast<int>(samples[i].cpu.size());
        result.frame = summarize(samples[i].wall);
        result.frameCpu = summarize(samples[i].cpu);
        result.copyDifferences = samples[i].copyDifferences;
        results.push_back(result);
    }
    // A second pass, because a case may refer to any position in the list and all medians must
    // exist first. Each `single` must be a valid index into `results`.
    for (MonitorResult& result : results) {
        const double single = results[static_cast<std::size_t>(result.monitorCase.single)].frameCpu.median;
        // A one-monitor case is divided by itself and gives 1; a median of zero gives 0 instead of
        // a division by zero.
        result.ratioCpu = single > 0.0 ? result.frameCpu.median / single : 0.0;
    }
    return results;
}
