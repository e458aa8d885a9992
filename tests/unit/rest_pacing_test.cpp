// Frames after a rest while nothing could be seen: the scene's own pacing goes on from the rate it
// had, not from the seconds without frames, which would read as a rate too slow to bear.
#include <gtest/gtest.h>

#include <memory>

#include "app/display_rest.h"
#include "scene/kaleidoscope.h"
#include "scene_test_support.h"

namespace {

using RestPacing = SceneTest;

// `count` frames 33 ms apart, as the clock sees them.
void frames(Kaleidoscope& scene, std::int64_t& ms, int count) {
    for (int frame = 0; frame < count; ++frame) {
        ms += 33;
        setClockMs(ms);
        scene.updateClock();
    }
}

TEST_F(RestPacing, TheDelayAfterARestIsTheOneBeforeIt) {
    GlWindow glWindow{};
    glWindow.scene = std::make_unique<Kaleidoscope>(kWindowSize, kWindowSize);
    Kaleidoscope& scene = *glWindow.scene;
    std::int64_t ms = static_cast<std::int64_t>(scene.sceneTime * 1000);
    frames(scene, ms, 150);
    const std::int32_t settled = scene.sleepMs;

    ms += 10000;  // ten seconds without a frame
    glWindow.run.rested = true;
    resumeAfterRest(glWindow);
    EXPECT_FALSE(glWindow.run.rested);
    for (int second = 0; second < 4; ++second) {
        frames(scene, ms, 30);
        EXPECT_EQ(scene.sleepMs, settled) << "after " << second + 1 << " s of frames again";
    }
}

}  // namespace
