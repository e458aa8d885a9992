// Wedge selection and the two-second glide of the wedge angle, driven by the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "common/random.h"
#include "common/smoothstep.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

namespace {

// Drives a scene with a hand-set clock and checks which wedge each frame draws and how the shared
// transition record changes. A test selects wedges on the scene, moves time on through frameAt,
// and then reads the returned wedge, wedgeTransition and transitionWedge. The latter two live
// outside the scene object, so they outlast it and are visible to whichever scene comes next. A
// glide takes its start time from the scene's last clock update, so tests that expect a given
// start time run a frame or a clock update before they select.
class WedgeTransitionTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = std::make_unique<Kaleidoscope>(256, 256);
        // A glide still running here would make the first frames draw transitionWedge instead of a
        // table entry.
        ASSERT_FALSE(wedgeTransition.inProgress);
    }
    void TearDown() override {
        // The scene goes first, while everything the base fixture set up still exists.
        scene.reset();
        SceneTest::TearDown();
    }
    // One frame's worth of time: the clock update and the wedge that frame draws.
    const MirrorWedge& frameAt(std::int64_t ms) {
        // wedgeForFrame takes no time argument, so the clock must be set and then picked up by
        // updateClock before the wedge is asked for.
        setClockMs(ms);
        scene->updateClock();
        return scene->wedgeForFrame();
    }

    std::unique_ptr<Kaleidoscope> scene;
};

constexpr int k36 = 0;  // 10 wedges
constexpr int k30 = 1;  // 12 wedges

}  // namespace

TEST_F(WedgeTransitionTest, GlideFollowsTheSmoothstepPassesElevenCopiesAndEndsAtTwoSeconds) {
    scene->selectWedge(k36, false);
    const std::int64_t start = 10000;
    // This frame brings the scene time to 10.0 seconds, which becomes the start of the glide
    // selected next.
    frameAt(start);
    scene->selectWedge(k30, true);
    EXPECT_EQ(scene->currentWedge, &scene->wedges[k30]);
    EXPECT_EQ(scene->currentWedgeIndex, k30);

    std::set<int> counts;
    for (std::int64_t t = 0; t < 2000; t += 40) {
        const MirrorWedge& wedge = frameAt(start + t);
        // Comparing addresses tells a gliding frame, drawn from transitionWedge, from a settled
        // one, drawn from the scene's own table.
        ASSERT_EQ(&wedge, &transitionWedge);
        // Built from the scene's own time, x allows a tighter tolerance than the second check,
        // which works from the milliseconds. At t = 1000, x is 0.5, the smoothstep is 0.5 and the
        // angle is 36 - 3 = 33.
        const auto x = static_cast<float>((scene->sceneTime - 10.0) / 2.0);
        EXPECT_NEAR(wedge.angle, 36.0f - 6.0f * smoothstep(x), 1e-4) << t;
        EXPECT_NEAR(wedge.angle, 36.0 - 6.0 * smoothstep(t / 2000.0f), 1e-3) << t;
        counts.insert(wedge.wedgeCount);
        ASSERT_TRUE(wedgeTransition.inProgress) << t;
    }
    // A full turn holds 360 / 36 = 10 wedges at the start and 360 / 30 = 12 at the end; in
    // between, at 33 degrees, 360 / 33 is about 10.9 and counts as 11.
    EXPECT_EQ(counts, (std::set<int>{10, 11, 12}));

    EXPECT_EQ(&frameAt(start + 1999), &transitionWedge);
    EXPECT_TRUE(wedgeTransition.inProgress);
    // The first frame at two seconds draws the target angle and ends the glide.
    const MirrorWedge& last = frameAt(start + 2000);
    // The closing frame still comes from transitionWedge although the glide is already marked as
    // over; the table entry is handed out from the following frame on.
    EXPECT_EQ(&last, &transitionWedge);
    EXPECT_EQ(last.angle, 30.0f);
    EXPECT_EQ(last.wedgeCount, 12);
    EXPECT_FALSE(wedgeTransition.inProgress);
    EXPECT_EQ(&frameAt(start + 2040), &scene->wedges[k30]);
}

TEST_F(WedgeTransitionTest, SecondSelectionHalfwayStartsFromTheAngleOnScreenForTwoFullSeconds) {
    scene->selectWedge(k36, false);
    frameAt(0);
    scene->selectWedge(k30, true);
    frameAt(1000);
    scene->selectWedge(3, true);  // 22.5 degrees
    EXPECT_TRUE(wedgeTransition.inProgress);
    // Halfway from 36 to 30 the smoothstep is 0.5, which gives exactly 33. Starting from 36 or 30
    // instead would make the picture jump.
    EXPECT_EQ(wedgeTransition.startAngle, 33.0f);
    EXPECT_EQ(wedgeTransition.targetAngle, 22.5f);
    EXPECT_EQ(wedgeTransition.startTime, 1.0);
    EXPECT_EQ(wedgeTransition.duration, 2.0f);

    EXPECT_EQ(frameAt(1000).angle, 33.0f);
    EXPECT_EQ(frameAt(1000).wedgeCount, 11);
    // The new glide runs from 1.0 to 3.0 seconds, so one millisecond before its end the target is
    // not yet reached.
    EXPECT_GT(frameAt(2999).angle, 22.5f);
    EXPECT_TRUE(wedgeTransition.inProgress);
    EXPECT_EQ(frameAt(3000).angle, 22.5f);
    EXPECT_FALSE(wedgeTransition.inProgress);
}

TEST_F(WedgeTransitionTest, SelectionAfterTheGlideTimeButBeforeItsLastFrameStartsFromTheTarget) {
    scene->selectWedge(k36, false);
    frameAt(0);
    scene->selectWedge(k30, true);
    // Only the clock moves here and no wedge is requested, so the first glide is past its two
    // seconds but has not had its closing frame. The start angle must then stop at 30 and not run
    // on beyond the target.
    setClockMs(2500);
    scene->updateClock();
    scene->selectWedge(7, true);  // 15 degrees
    EXPECT_EQ(wedgeTransition.startAngle, 30.0f);
    EXPECT_EQ(wedgeTransition.startTime, 2.5);
    EXPECT_EQ(frameAt(2500).angle, 30.0f);
}

TEST_F(WedgeTransitionTest, SelectionWithoutAnimationLeavesARunningGlideAlone) {
    scene->selectWedge(k36, false);
    frameAt(0);
    scene->selectWedge(k30, true);
    frameAt(500);
    // A copy by value, because the selection below acts on the same global record.
    const WedgeTransition before = wedgeTransition;
    scene->selectWedge(5, false);
    EXPECT_EQ(scene->currentWedgeIndex, 5);
    EXPECT_EQ(wedgeTransition.inProgress, before.inProgress);
    EXPECT_EQ(wedgeTransition.startAngle, before.startAngle);
    EXPECT_EQ(wedgeTransition.targetAngle, 30.0f);
    EXPECT_EQ(wedgeTransition.startTime, before.startTime);
    // The glide still ends at its old target; the next frame jumps to the new selection.
    EXPECT_EQ(frameAt(2000).angle, 30.0f);
    EXPECT_EQ(&frameAt(2040), &scene->wedges[5]);
}

TEST_F(WedgeTransitionTest, GlideToTheCurrentConfigurationKeepsItsAngle) {
    scene->selectWedge(4, false);
    frameAt(0);
    // Selecting the current wedge with animation still starts a glide, from 20 to 20 degrees, and
    // it takes the full two seconds to end.
    scene->selectWedge(4, true);
    EXPECT_TRUE(wedgeTransition.inProgress);
    for (std::int64_t t : {0, 700, 1400, 2000}) {
        EXPECT_EQ(frameAt(t).angle, 20.0f) << t;
    }
    EXPECT_FALSE(wedgeTransition.inProgress);
}

TEST_F(WedgeTransitionTest, IndicesWrapModuloEight) {
    // Negative indices need care because % keeps the sign in C++: -1 % 8 is -1, while the expected
    // selection is 7. Above the range, 13 wraps to 13 - 8 = 5.
    const struct {
        int index;
        int selected;
    } cases[] = {{0, 0}, {7, 7}, {8, 0}, {13, 5}, {-1, 7}, {-8, 0}};
    for (const auto& c : cases) {
        scene->selectWedge(c.index, false);
        EXPECT_EQ(scene->currentWedgeIndex, c.selected) << c.index;
        EXPECT_EQ(scene->currentWedge, &scene->wedges[c.selected]) << c.index;
    }
    EXPECT_FALSE(wedgeTransition.inProgress);
}

TEST_F(WedgeTransitionTest, RandomSelectionTakesOneDrawAndCanAnimate) {
    // The same seed is used twice: the first run records the expected index and the number after
    // it, the second lets the scene draw from the same sequence.
    seedRandom(99);
    // The cast drops the fraction, so a draw of 0.3 gives 2.4 and selects wedge 2.
    const int expected = static_cast<int>(unitRandom() * 8);
    const int next = nextRandom();
    seedRandom(99);
    scene->selectRandomWedge(true);
    EXPECT_EQ(scene->currentWedgeIndex, expected);
    // An equal following number shows that the selection used up as much of the sequence as one
    // unitRandom call.
    EXPECT_EQ(nextRandom(), next);
    EXPECT_TRUE(wedgeTransition.inProgress);
    EXPECT_EQ(wedgeTransition.targetAngle, scene->wedges[expected].angle);
}

TEST_F(WedgeTransitionTest, GlideCarriesOverToTheNextSceneOnTheSameClock) {
    scene->selectWedge(k36, false);
    frameAt(0);
    scene->selectWedge(k30, true);
    frameAt(900);
    // The glide began at 0 and its scene is destroyed before the end, yet the record stays in
    // progress.
    scene.reset();
    setClockMs(1000);
    Kaleidoscope next(256, 256);
    EXPECT_TRUE(wedgeTransition.inProgress);
    // No updateClock call came before this, so the constructor itself has taken the time from the
    // clock.
    EXPECT_EQ(next.sceneTime, 1.0);
    const MirrorWedge& wedge = next.wedgeForFrame();
    EXPECT_EQ(&wedge, &transitionWedge);
    EXPECT_EQ(wedge.angle, 33.0f);
    setClockMs(2000);
    next.updateClock();
    EXPECT_EQ(next.wedgeForFrame().angle, 30.0f);
    // The call above ended the glide, so a second call at the same time already returns the new
    // scene's own wedge.
    EXPECT_EQ(&next.wedgeForFrame(), next.currentWedge);
}
