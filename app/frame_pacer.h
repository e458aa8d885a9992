// Frames at a rate a person chose: each frame is due a whole period after the one before, on a
// schedule kept in the performance counter's counts, and the wait after a frame runs to the next
// one's time, so that the time a frame takes to draw and the coarseness of Sleep even out.
#pragma once

#include <cstdint>

#include "app/platform/win32_api.h"

// Windows wakes a Sleep at its timer's ticks, 15.6 ms apart unless a program asks for finer ones;
// a rate whose frames come closer than that needs the timer at 1 ms, which costs power, so it is
// asked for only then.
bool needsFineTimer(std::int32_t framesPerSecond);

struct FramePacer {
    // The counter's value when the next frame is due; 0 before the first frame.
    std::int64_t nextFrame = 0;

    // The milliseconds to wait after a frame that has just been shown. A frame that came more
    // than a period late (after a rest while nothing could be seen, or one slow to draw) starts
    // the schedule again from now, so that no burst of frames makes up for the ones missed.
    DWORD waitAfterFrame(std::int32_t framesPerSecond);
};
