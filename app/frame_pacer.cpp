// The schedule of a chosen frame rate.
#include "app/frame_pacer.h"

namespace {

constexpr std::int32_t kCoarseTimerMs = 16;

}  // namespace

bool needsFineTimer(std::int32_t framesPerSecond) {
    // Whole-number division: 60 frames give 16, which is not below the limit, while 63 give 15 and
    // need the fine timer.
    return framesPerSecond > 0 && 1000 / framesPerSecond < kCoarseTimerMs;
}

DWORD FramePacer::waitAfterFrame(std::int32_t framesPerSecond) {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    if (frequency.QuadPart <= 0 || framesPerSecond <= 0) {
        return 0;
    }
    const std::int64_t period = frequency.QuadPart / framesPerSecond;
    // A frame up to one period late keeps its schedule and just gets a shorter wait.
    if (nextFrame == 0 || now.QuadPart - nextFrame > period) {
        nextFrame = now.QuadPart;
    }
    nextFrame += period;
    if (nextFrame <= now.QuadPart) {
        return 0;
    }
    // Rounded up: a frame is never shown before its time.
    const std::int64_t counts = nextFrame - now.QuadPart;
    // At 10,000,000 counts a second and 60 frames, a first wait of 166,666 counts becomes 17 ms.
    return static_cast<DWORD>((counts * 1000 + frequency.QuadPart - 1) / frequency.QuadPart);
}
