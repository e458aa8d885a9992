// Test seams of the platform layer: make an operation fail once or act at it, drive the performance counter
// by hand, catch message boxes instead of showing them, and count what is still alive. Only tests, tools and
// the benchmark include this; the program never calls it. resetPlatformState() (platform.h)
// undoes all of it but the capture of message boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PlatformCall {
    GetWindowRect,
    RegisterClass,
    CreateWindow,
    GetDC,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    // Only watched (runAtPlatformCall), never made to fail.
    PostMessage,
    DeleteContext,
    DestroyWindow,
    ShowWindow,
};

// The next call of `call` fails as the real operation reports failure.
void failNextPlatformCall(PlatformCall call);

// The `occurrence`th call of `call` from now on (1: the next) first runs `action`, so that a test
// can make something happen at that exact step of the program.
void runAtPlatformCall(PlatformCall call, int occurrence, void (*action)());

// From now on the performance counter reads `start` and moves only when told to.
void useManualPerformanceCounter(std::int64_t frequency, std::int64_t start);
void setManualPerformanceCounter(std::int64_t value);
void advanceManualPerformanceCounter(std::int64_t counts);
void useRealPerformanceCounter();

// Message boxes are recorded here instead of being shown (or printed) while capture is on.
void captureMessageBoxes(bool capture);
const std::vector<std::string>& capturedMessageBoxes();

int liveWindowCount();
// Buffer swaps since the last reset: one per frame the shell shows.
int swapBuffersCount();
int liveGlContextCount();
int registeredClassCount();
int cursorDisplayCount();
bool screenSaverInhibited();
std::size_t queuedMessageCount();
