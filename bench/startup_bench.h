// Start-up to the first frame and the window rebuild that F1 asks for, timed in a fresh process
// through the shell's own steps: the window class, the window with its GL context, the scene, and
// the first frame swapped to the screen.
#pragma once

#include <string>
#include <vector>

#include "stats.h"

struct StartupResult {
    int runs = 0;
    // Milliseconds, over the runs.
    Summary toMain;  // from starting the process to its main function: loading and linking
    Summary registerClass;
    Summary createWindow;
    Summary buildScene;
    Summary firstFrame;
    Summary total;
    Summary rebuild;
    // Heap allocations per pass of the message loop (messages, frame, swap), in steady state.
    double programAllocations = -1.0;
    double totalAllocations = -1.0;
    int loopFrames = 0;
};

constexpr int kStartupWidth = 1920;
constexpr int kStartupHeight = 1080;

// The child's side: prints its measurements on standard output. `spawnedAtNs` is the parent's
// monotonic clock just before it started this process; `loopFrames` 0 skips the loop count.
int runStartupChild(long long spawnedAtNs, int loopFrames);

// Runs `runs` fresh processes of this executable; empty with `problem` set on failure.
StartupResult measureStartup(const std::string& self, int runs, std::string* problem);
