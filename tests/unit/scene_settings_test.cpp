// The run's settings in the scene: glow and mirrors off as the toggles leave them, and a fixed
// wedge count that the drift's random changes keep while taking the same random draws.
#include "scene/scene_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/random.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

namespace {

using SceneSettingsTest = SceneTest;

// What a stretch of the drift did: the wedge after each step, and the next random number after
// the last, which differs when a single draw more or less was taken.
struct DriftRun {
    std::vector<std::int32_t> wedges;
    int glidesStarted = 0;
    int nextDraw = 0;
};

DriftRun runDrift(Kaleidoscope& scene, int ticks) {
    DriftRun run;
    for (int tick = 0; tick < ticks; ++tick) {
        wedgeTransition.inProgress = false;
        scene.discField->tick();
        run.wedges.push_back(scene.currentWedgeIndex);
        run.glidesStarted += wedgeTransition.inProgress ? 1 : 0;
    }
    run.nextDraw = nextRandom();
    return run;
}

}  // namespace

TEST(WedgeCounts, AreTheEvenCountsOfTheEightConfigurations) {
    std::vector<std::int64_t> counts;
    for (std::int64_t count = -30; count <= 30; ++count) {
        if (isWedgeCount(count)) {
            counts.push_back(count);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::int64_t>{10, 12, 14, 16, 18, 20, 22, 24}));
    EXPECT_FALSE(isWedgeCount(0x10000000Aull));
    EXPECT_EQ(wedgeIndexFor(10), 0);
    EXPECT_EQ(wedgeIndexFor(24), 7);
}

TEST_F(SceneSettingsTest, DefaultsLeaveTheSceneAsBuilt) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    const std::int32_t chosen = scene.currentWedgeIndex;
    scene.applySettings(SceneSettings{});
    EXPECT_FALSE(scene.glowOff);
    EXPECT_FALSE(scene.mirrorsOff);
    EXPECT_FALSE(scene.wedgeHeld);
    EXPECT_EQ(scene.currentWedgeIndex, chosen);
}

TEST_F(SceneSettingsTest, GlowAndMirrorsOffAreWhereTheKeysToggleFrom) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    scene.applySettings(SceneSettings{false, false, kChangingWedges});
    EXPECT_TRUE(scene.glowOff);
    EXPECT_TRUE(scene.mirrorsOff);
    EXPECT_FALSE(scene.glowActive());
    scene.renderFrame();
    EXPECT_FALSE(scene.mirrored);
    // The keys still turn them back on.
    scene.handleKey('S');
    scene.handleKey('M');
    EXPECT_FALSE(scene.glowOff);
    EXPECT_FALSE(scene.mirrorsOff);
}

TEST_F(SceneSettingsTest, AFixedCountIsSelectedAtOnceAndHeldThroughTheDriftWithTheSameDraws) {
    constexpr int kTicks = 5000;
    constexpr unsigned int kSeed = 5;
    DriftRun changing;
    {
        Kaleidoscope scene(kWindowSize, kWindowSize);
        useFixedField(scene, 0, kSeed);
        changing = runDrift(scene, kTicks);
    }
    ASSERT_GT(changing.glidesStarted, 0) << "the drift should have asked for new wedges in this stretch";

    Kaleidoscope scene(kWindowSize, kWindowSize);
    useFixedField(scene, 0, kSeed);
    wedgeTransition.inProgress = false;
    scene.applySettings(SceneSettings{true, true, 24});
    EXPECT_EQ(scene.currentWedgeIndex, 7);
    EXPECT_EQ(scene.currentWedge, &scene.wedges[7]);
    EXPECT_FALSE(wedgeTransition.inProgress) << "the fixed count shows from the first frame";

    const DriftRun held = runDrift(scene, kTicks);
    EXPECT_EQ(held.glidesStarted, 0);
    EXPECT_EQ(held.wedges, std::vector<std::int32_t>(kTicks, 7));
    EXPECT_EQ(held.nextDraw, changing.nextDraw) << "a held wedge must not change the random sequence";
}

TEST_F(SceneSettingsTest, TheKeysStillChooseAHeldWedgeWhichTheDriftThenKeeps) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    useFixedField(scene, 0, 5);
    scene.applySettings(SceneSettings{true, true, 12});
    EXPECT_EQ(scene.currentWedgeIndex, 1);
    scene.handleKey('3');
    EXPECT_EQ(scene.currentWedgeIndex, 2);
    const DriftRun held = runDrift(scene, 5000);
    EXPECT_EQ(held.wedges, std::vector<std::int32_t>(5000, 2));
}
