// Motion after long runs: a minute, a week, a month and a year into scene time, every frame 1/30 s
// apart advances the clock, the figure's turn, the logo's colour, the discs and a wedge glide in
// even steps, as in the first minute.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/gl.h"
#include "common/smoothstep.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene_test_support.h"

namespace {

// A nanosecond counter, as the platform layer has.
constexpr std::int64_t kCountsPerSecond = 1000000000;
constexpr int kFrames = 60;
// Frames 1/30 s apart are 33 or 34 whole milliseconds apart on the clock.
constexpr double kShortestStep = 0.033;
constexpr double kLongestStep = 0.034;
constexpr double kDegreesPerRadian = 57.29577951308232;

struct RunLength {
    const char* name;
    std::int64_t seconds;
};

const RunLength kRunLengths[] = {
    {"OneMinute", 60},
    {"SevenDays", 7LL * 86400},
    {"ThirtyDays", 30LL * 86400},
    {"OneYear", 365LL * 86400},
};

// What the disc layer hands GL at the start of a pass: the figure's turn in degrees, read back from
// GL's own modelview matrix, and the logo's colour cycle from GL's current colour.
struct DrawnMotion {
    double turn;
    double logoShade;
};

DrawnMotion drawnMotion(DiscField& field) {
    glPushMatrix();
    glLoadIdentity();
    field.beginDraw(true);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    field.endDraw();
    glPopMatrix();
    return {std::atan2(m[1], m[0]) * kDegreesPerRadian, color[0]};
}

// The clockwise turn in degrees from one angle to the next, across the wrap of the full circle.
double clockwiseStep(double before, double after) {
    return std::remainder(before - after, 360.0);
}

class LongRun : public SceneTest, public testing::WithParamInterface<RunLength> {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        useManualPerformanceCounter(kCountsPerSecond, 0);
    }

    // The counter at frame `frame` of the run, which starts the run length after the clock.
    void moveToFrame(int frame) const {
        setManualPerformanceCounter(GetParam().seconds * kCountsPerSecond + frame * kCountsPerSecond / 30);
    }
};

TEST_P(LongRun, EveryFrameAdvancesTheClockTheTurnTheLogoAndEachDiscEvenly) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    ASSERT_NE(scene.discField->discs, nullptr);
    moveToFrame(0);
    scene.renderFrame();
    double time = scene.sceneTime;
    DrawnMotion motion = drawnMotion(*scene.discField);
    std::vector<float> lives(kDiscCount);
    for (int i = 0; i < kDiscCount; ++i) {
        lives[i] = scene.discField->discs[i].life;
    }

    for (int frame = 1; frame <= kFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        moveToFrame(frame);
        scene.renderFrame();
        const double step = scene.sceneTime - time;
        ASSERT_GE(step, kShortestStep - 1e-6);
        ASSERT_LE(step, kLongestStep + 1e-6);

        // One degree a second, clockwise.
        const DrawnMotion next = drawnMotion(*scene.discField);
        EXPECT_NEAR(clockwiseStep(motion.turn, next.turn), step, 1e-4);
        EXPECT_NEAR(next.logoShade, (std::cos(scene.sceneTime * 0.1) + 1.0) * 0.5, 1e-6);

        // A twentieth of a life a second; a disc that finished its life goes on from the overshoot.
        for (int i = 0; i < kDiscCount; ++i) {
            const float life = scene.discField->discs[i].life;
            const double advance = life >= lives[i] ? life - lives[i] : life + 1.0 - lives[i];
            EXPECT_NEAR(advance, step * 0.05, 1e-5) << "disc " << i;
            lives[i] = life;
        }
        time = scene.sceneTime;
        motion = next;
    }
}

TEST_P(LongRun, AGlideFollowsItsCurveOnEveryFrame) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    scene.selectWedge(0, false);
    const float startAngle = scene.currentWedge->angle;
    moveToFrame(0);
    scene.updateClock();
    scene.selectWedge(4, true);
    const float targetAngle = scene.currentWedge->angle;
    const double startTime = scene.sceneTime;

    float angle = startAngle;
    for (int frame = 1; frame <= kFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        moveToFrame(frame);
        scene.updateClock();
        const MirrorWedge& wedge = scene.wedgeForFrame();
        const auto x = static_cast<float>((scene.sceneTime - startTime) / 2.0);
        EXPECT_NEAR(wedge.angle, startAngle + smoothstep(x) * (targetAngle - startAngle), 1e-4);
        EXPECT_LT(wedge.angle, angle);
        angle = wedge.angle;
    }
    EXPECT_EQ(angle, targetAngle);
}

INSTANTIATE_TEST_SUITE_P(RunLengths, LongRun, testing::ValuesIn(kRunLengths),
                         [](const testing::TestParamInfo<RunLength>& info) { return info.param.name; });

}  // namespace
