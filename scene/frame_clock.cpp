// Scene time from the performance counter in whole milliseconds, and the once-a-second frame-rate
// sample that steers the shell's sleep after each frame towards the target rate.
#include <algorithm>

#include "app/platform/win32_api.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr std::int32_t kMinSleepMs = 1;
constexpr std::int32_t kMaxSleepMs = 1000;

// Whole milliseconds since the clock started. Splitting off the whole seconds first keeps the
// result exact without the product overflowing after a few months of a nanosecond counter. A
// counter that reports no frequency leaves time standing at zero.
std::int64_t elapsedMs() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    if (counterFrequency <= 0) {
        return 0;
    }
    const std::int64_t counts = now.QuadPart - counterStart;
    return counts / counterFrequency * 1000 + counts % counterFrequency * 1000 / counterFrequency;
}

double clockReading() {
    return static_cast<double>(elapsedMs()) / kMillisecondsPerSecond;
}

}  // namespace

void Kaleidoscope::startClock() {
    if (clockStarted) {
        return;
    }
    clockStarted = true;
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    counterFrequency = frequency.QuadPart;
    counterStart = start.QuadPart;
    fps = 50.0f;
}

void Kaleidoscope::startSceneClock() {
    sceneTime = clockReading();
    lastSampleTime = sceneTime;
    framesSinceSample = 0;
}

void Kaleidoscope::updateClock() {
    sceneTime = clockReading();
    if (sceneTime - lastSampleTime >= 1.0) {
        const std::int32_t previousFps = static_cast<std::int32_t>(fps);
        fps = static_cast<float>(framesSinceSample / (sceneTime - lastSampleTime));
        framesSinceSample = 0;
        lastSampleTime = sceneTime;
        if (previousFps > 0) {
            // Half the difference in milliseconds per frame; rates of 29 to 31 change nothing.
            sleepMs += (1000 / targetFps - 1000 / previousFps) / 2;
        }
        sleepMs = std::clamp(sleepMs, kMinSleepMs, kMaxSleepMs);
    } else {
        ++framesSinceSample;
    }
}
