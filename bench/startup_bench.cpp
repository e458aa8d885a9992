// The start-up child and the parent that runs it several times. The child builds the window and
// scene as the program's entry does, in full screen at 1920 x 1080, then rebuilds them in the
// other window mode as the F1 handler makes the entry do.
#include "startup_bench.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "alloc_counter.h"
#include "app/app_state.h"
#include "app/frame_step.h"
#include "app/gl_window.h"
#include "app/window_life.h"
#include "child_process.h"
#include "common/gl.h"
#include "scene/kaleidoscope.h"

namespace {

// Each child adds this many samples to the rebuild summary but one to each start-up summary, so 5
// runs give 10 rebuild times.
constexpr int kRebuildsPerRun = 2;

// The monotonic clock is shared by the processes of one machine, which lets the child subtract a
// reading its parent took.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Subtracts as integers before converting, so large clock readings lose no precision; 2500000 ns
// apart gives 2.5.
double msBetween(long long start, long long end) {
    return static_cast<double>(end - start) / 1e6;
}

// Waits for GL after the swap, so a clock read on return covers the drawing itself and not just
// the queuing of its commands.
void showFirstFrame(GlWindow& glWindow) {
    drawFrame(*glWindow.scene);
    SwapBuffers(glWindow.deviceContext);
    glFinish();
}

// Passes of the message loop without its sleep: pending messages, a frame, the swap.
void countLoopAllocations(GlWindow& glWindow, int frames) {
    MSG msg{};
    // These passes run before the first reading, so allocations made once by the early frames stay
    // out of the count.
    for (int i = 0; i < 5; ++i) {
        showFirstFrame(glWindow);
    }
    const AllocationCounts before = allocationCounts();
    for (int i = 0; i < frames; ++i) {
        while (PeekMessageA(&msg, glWindow.window, 0, 0, PM_REMOVE) != FALSE) {
            DispatchMessageA(&msg);
        }
        drawFrame(*glWindow.scene);
        SwapBuffers(glWindow.deviceContext);
    }
    glFinish();
    const AllocationCounts after = allocationCounts();
    // Prints totals for all the passes; measureStartup divides them by the frame count.
    std::printf("loop %d %llu %llu\n", frames,
                static_cast<unsigned long long>(after.program - before.program),
                static_cast<unsigned long long>(after.total - before.total));
}

}  // namespace

int runStartupChild(long long spawnedAtNs, int loopFrames) {
    // Read before any other work, so the set-up of the window record below counts neither as
    // loading nor as class registration.
    const long long atMain = monotonicNs();
    GlWindow glWindow{};
    AppInfo appInfo{GetModuleHandleA(nullptr), kWindowClassName};
    setUpWindowRecord(glWindow, appInfo, kStartupWidth, kStartupHeight);

    const long long start = monotonicNs();
    if (!beginLives(glWindow, appInfo)) {
        return 1;
    }
    const long long registered = monotonicNs();
    if (!openLifeWindow(glWindow)) {
        return 1;
    }
    const long long created = monotonicNs();
    openLifeScene(glWindow);
    const long long built = monotonicNs();
    showFirstFrame(glWindow);
    const long long shown = monotonicNs();
    // measureStartup reads these five values by position, so their order must change in both
    // places together.
    std::printf("startup %.3f %.3f %.3f %.3f %.3f\n", msBetween(spawnedAtNs, atMain),
                msBetween(start, registered), msBetween(registered, created), msBetween(created, built),
                msBetween(built, shown));

    for (int r = 0; r < kRebuildsPerRun; ++r) {
        // A rebuild is timed from before the old window closes until the new one's first frame is
        // finished.
        const long long rebuildStart = monotonicNs();
        closeLife(glWindow);
        switchWindowMode();
        if (!openLifeWindow(glWindow)) {
            return 1;
        }
        openLifeScene(glWindow);
        showFirstFrame(glWindow);
        std::printf("rebuild %.3f\n", msBetween(rebuildStart, monotonicNs()));
    }
    // Runs after the last timing has been printed, so the counting passes cannot lengthen any
    // measured step.
    if (loopFrames > 0) {
        countLoopAllocations(glWindow, loopFrames);
    }
    std::fflush(stdout);
    closeLife(glWindow);
    endLives(appInfo);
    return 0;
}

StartupResult measureStartup(const std::string& self, int runs, std::string* problem) {
    StartupResult result;
    std::vector<double> toMain, registerClass, createWindow, buildScene, firstFrame, total, rebuild;
    // The process id in the name keeps benchmarks running at the same time from sharing a file.
    const std::string output =
        (std::filesystem::temp_directory_path() / ("prism_bench_startup." + std::to_string(getpid())))
            .string();
    for (int run = 0; run < runs; ++run) {
        // Only the first run counts allocations; the others pass 0 and print no loop line, so its
        // figures stand.
        const int loopFrames = run == 0 ? 10 : 0;
        const long long spawnedAt = monotonicNs();
        const int status = runProgram(
            {self, "--startup-child", std::to_string(spawnedAt), std::to_string(loopFrames)}, {}, output);
        std::ifstream in(output);
        // One failed run discards the results of all earlier ones; the output file is left in
        // place because the message points to it.
        if (status != 0 || !in) {
            *problem = "the start-up run failed; see " + output;
            return StartupResult{};
        }
        std::string line;
        // Lines are told apart by their first word, and those of an unknown kind are skipped.
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == "startup") {
                double values[5] = {};
                for (double& value : values) {
                    fields >> value;
                }
                toMain.push_back(values[0]);
                registerClass.push_back(values[1]);
                createWindow.push_back(values[2]);
                buildScene.push_back(values[3]);
                firstFrame.push_back(values[4]);
                // Summed within each run, because the medians of the five steps need not add up to
                // the median of the totals.
                total.push_back(values[0] + values[1] + values[2] + values[3] + values[4]);
            } else if (kind == "rebuild") {
                double value = 0.0;
                fields >> value;
                rebuild.push_back(value);
            } else if (kind == "loop") {
                double program = 0.0;
                double all = 0.0;
                // The counts are read as doubles so that the division keeps fractions: 25
                // allocations in 10 frames give 2.5.
                fields >> result.loopFrames >> program >> all;
                if (result.loopFrames > 0) {
                    result.programAllocations = program / result.loopFrames;
                    result.totalAllocations = all / result.loopFrames;
                }
            }
        }
    }
    // With an error code, a failed removal does not throw and the results are still returned.
    std::error_code error;
    std::filesystem::remove(output, error);
    result.runs = runs;
    result.toMain = summarize(toMain);
    result.registerClass = summarize(registerClass);
    result.createWindow = summarize(createWindow);
    result.buildScene = summarize(buildScene);
    result.firstFrame = summarize(firstFrame);
    result.total = summarize(total);
    result.rebuild = summarize(rebuild);
    return result;
}
