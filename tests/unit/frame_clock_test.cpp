// The frame clock: scene time in whole milliseconds from the process-wide start, the once-a-second
// frame-rate sample and the sleep delay it steers.
#include <gtest/gtest.h>

#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

namespace {

using FrameClock = SceneTest;

// Frames every 33 ms until the first sample; returns the number of updates it took.
int runUntilSample(Kaleidoscope& scene, std::int64_t& ms) {
    int updates = 0;
    const double sampleBefore = scene.lastSampleTime;
    while (scene.lastSampleTime == sampleBefore) {
        ms += 33;
        setClockMs(ms);
        scene.updateClock();
        ++updates;
    }
    return updates;
}

}  // namespace

TEST_F(FrameClock, FirstSceneStartsTheClockAndItsFirstSampleLengthensTheDelay) {
    setManualPerformanceCounter(0);
    Kaleidoscope scene(256, 256);
    EXPECT_TRUE(clockStarted);
    EXPECT_EQ(counterFrequency, 1000);
    EXPECT_EQ(scene.sceneTime, 0.0);
    EXPECT_EQ(scene.lastSampleTime, 0.0);
    EXPECT_EQ(scene.framesSinceSample, 0);
    EXPECT_EQ(scene.fps, 50.0f);
    EXPECT_EQ(scene.sleepMs, 41);

    std::int64_t ms = 0;
    const int updates = runUntilSample(scene, ms);
    // 31 frames of 33 ms reach 1.023 s; the sampling update itself is not counted.
    EXPECT_EQ(updates, 31);
    EXPECT_EQ(scene.sleepMs, 41 + (33 - 20) / 2);
    EXPECT_EQ(scene.sleepMs, 47);
    EXPECT_FLOAT_EQ(scene.fps, 30.0f / 1.023f);
    EXPECT_EQ(scene.framesSinceSample, 0);
    EXPECT_EQ(scene.lastSampleTime, scene.sceneTime);
}

TEST_F(FrameClock, ALaterSceneKeepsCountingAndItsFirstSampleShortensTheDelayToEight) {
    {
        Kaleidoscope first(256, 256);
        setClockMs(5000);
        first.updateClock();
    }
    setClockMs(7250);
    Kaleidoscope later(256, 256);
    EXPECT_EQ(later.sceneTime, 7.25);
    EXPECT_EQ(later.lastSampleTime, 7.25);
    EXPECT_EQ(later.framesSinceSample, 0);
    EXPECT_EQ(later.fps, 10.0f);
    EXPECT_EQ(later.sleepMs, 41);

    std::int64_t ms = 7250;
    runUntilSample(later, ms);
    EXPECT_EQ(later.sleepMs, 8);
}

TEST_F(FrameClock, SampleIsTakenAtExactlyOneSecondNotBefore) {
    Kaleidoscope scene(256, 256);
    setClockMs(999);
    scene.updateClock();
    EXPECT_EQ(scene.lastSampleTime, 0.0);
    EXPECT_EQ(scene.framesSinceSample, 1);
    setClockMs(1000);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 1.0);
    EXPECT_EQ(scene.lastSampleTime, 1.0);
    EXPECT_EQ(scene.framesSinceSample, 0);
    EXPECT_EQ(scene.fps, 1.0f);
}

TEST_F(FrameClock, SceneTimeIsWholeMillisecondsAndStillResolvesOneAfterAYear) {
    Kaleidoscope scene(256, 256);
    setClockMs(1500);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 1.5);
    setClockMs(365LL * 86400 * 1000 + 1);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 31536000.001);
}

TEST_F(FrameClock, MillisecondsTruncateAndLongRunsDoNotOverflow) {
    // A nanosecond counter, as the platform layer has, started at an arbitrary count.
    const std::int64_t start = 123456789;
    useManualPerformanceCounter(1000000000, start);
    Kaleidoscope scene(256, 256);
    setManualPerformanceCounter(start + 2999999999);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 2.999);
    // 200 days: the plain product of counts and 1000 would pass the 64-bit range.
    const std::int64_t days200 = 200LL * 86400 * 1000000000;
    setManualPerformanceCounter(start + days200 + 1500000000);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 200.0 * 86400 + 1.5);
}

TEST_F(FrameClock, ACounterWithoutFrequencyLeavesTimeStandingInsteadOfFaulting) {
    useManualPerformanceCounter(0, 500);
    Kaleidoscope scene(256, 256);
    advanceManualPerformanceCounter(100000);
    scene.updateClock();
    EXPECT_EQ(scene.sceneTime, 0.0);
    EXPECT_EQ(scene.framesSinceSample, 1);
    EXPECT_EQ(scene.sleepMs, 41);
}

TEST_F(FrameClock, SampleSteersTheDelayByHalfTheFrameTimeDifferenceWithinOneToAThousand) {
    const struct {
        float previousFps;
        int sleepBefore;
        int sleepAfter;
    } cases[] = {
        {25.0f, 41, 38},       // (33 - 40) / 2 = -3, truncated toward zero
        {35.9f, 41, 43},       // 35 frames: (33 - 28) / 2 = 2
        {29.0f, 41, 41},       // 29 to 31 change nothing
        {31.0f, 41, 41},       // (33 - 32) / 2 = 0
        {2000.0f, 41, 57},     // 1000 / 2000 is 0: the delay grows by 16
        {0.5f, 41, 41},        // no frames measured: no adjustment
        {0.0f, 0, 1},          // but the clamp still holds
        {2000.0f, 995, 1000},  // clamped from 1011
        {1.0f, 5, 1},          // (33 - 1000) / 2 = -483
    };
    Kaleidoscope scene(256, 256);
    std::int64_t ms = 0;
    for (const auto& c : cases) {
        scene.fps = c.previousFps;
        scene.sleepMs = c.sleepBefore;
        // A little over a second, so rounding cannot keep the sample back.
        ms += 1001;
        setClockMs(ms);
        scene.updateClock();
        EXPECT_EQ(scene.sleepMs, c.sleepAfter) << "previous rate " << c.previousFps;
    }
}
