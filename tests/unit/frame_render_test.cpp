// One whole frame: what it advances, and the GL state it leaves for the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

namespace {

using FrameRender = SceneTest;

struct Matrix {
    GLdouble m[16];
};

Matrix cameraMatrix() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    Matrix camera{};
    glGetDoublev(GL_MODELVIEW_MATRIX, camera.m);
    glPopMatrix();
    return camera;
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

TEST_F(FrameRender, EveryFrameLeavesTheStateTheNextOneStartsFrom) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    ASSERT_TRUE(glowSupported);
    const Matrix camera = cameraMatrix();
    const GLint modelviewDepth = integer(GL_MODELVIEW_STACK_DEPTH);
    const GLint projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);

    const struct {
        bool mirrorsOff;
        bool glowOff;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    std::int64_t ms = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrors off " << c.mirrorsOff << ", glow off " << c.glowOff);
        scene.mirrorsOff = c.mirrorsOff;
        scene.glowOff = c.glowOff;
        ms += 33;
        setClockMs(ms);
        scene.renderFrame();

        EXPECT_EQ(scene.mirrored, !c.mirrorsOff);
        for (GLenum plane : {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2}) {
            EXPECT_FALSE(glIsEnabled(plane)) << plane;
        }
        EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
        Matrix modelview{};
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview.m);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(modelview.m[i], camera.m[i], 1e-6) << i;
        }
        // With glow the overlay turns depth testing back on; without, the disc layer leaves it off.
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, !c.glowOff);
        if (!c.glowOff) {
            EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FrameRender, FrameAdvancesTheClockAndMovesTheDiscs) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    // A calendar seed whose field starts a change of wedge in these frames would move the disc
    // with the wedge's edge.
    useFixedField(scene);
    ASSERT_NE(scene.discField->discs, nullptr);
    setClockMs(40);
    scene.renderFrame();
    const Point3 before = scene.discField->discs[10].position;
    setClockMs(540);
    scene.renderFrame();
    EXPECT_EQ(scene.sceneTime, 0.54);
    EXPECT_EQ(scene.framesSinceSample, 2);
    EXPECT_GT(scene.discField->discs[10].position.x, before.x);
}

namespace {

void recordStep(void* context, FrameStep step) {
    // The benchmark finishes the GL work at every step; that must not change the picture.
    glFinish();
    static_cast<std::vector<FrameStep>*>(context)->push_back(step);
}

}  // namespace

TEST_F(FrameRender, ReportsEachStepOfEveryViewAndDrawsTheSamePicture) {
    Kaleidoscope scene(kWindowSize, kWindowSize);
    ASSERT_TRUE(glowSupported);
    useFixedField(scene, 0, 3);
    // Two square monitors side by side under a wide one: the second square is a copy of the first.
    constexpr int kHalf = kWindowSize / 2;
    scene.viewports = {{0, 0, kHalf, kHalf}, {kHalf, 0, kHalf, kHalf}, {0, kHalf, kWindowSize, kHalf}};
    setClockMs(5000);
    std::vector<FrameStep> steps;
    const FrameStepObserver observer{recordStep, &steps};
    scene.stepObserver = &observer;
    scene.renderFrame();
    const std::vector<std::uint8_t> observed = gl->readRgb();
    scene.stepObserver = nullptr;
    scene.renderFrame();
    const std::vector<std::uint8_t> plain = gl->readRgb();

    const std::vector<FrameStep> expected = {
        FrameStep::Cleared,      FrameStep::Updated,      FrameStep::GlowCaptured,
        FrameStep::FigureDrawn,  FrameStep::GlowOverlaid, FrameStep::ViewCopied,
        FrameStep::GlowCaptured, FrameStep::FigureDrawn,  FrameStep::GlowOverlaid};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(observed == plain) << "the frame timed step by step draws another picture";
}
