// Shared set-up for the scene tests: a performance counter that moves only when a test says so (1000 counts a
// second, so one count is one millisecond), and a current GL context for the scene to draw into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/platform/platform_testing.h"
#include "common/gl.h"
#include "common/random.h"
#include "discs/disc_field.h"
#include "scene/glow.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "support/headless_gl.h"

// Puts the counter at `ms` milliseconds after count 0, where the tests start the clock.
inline void setClockMs(std::int64_t ms) {
    setManualPerformanceCounter(ms);
}

// The scene seeds itself from the calendar, so its wedge and field differ from second to second.
// This gives it a fixed wedge and swaps in a field made from a fixed seed, in the scene's own
// steps, so that the frames a test draws afterwards are the same in every run.
inline void useFixedField(Kaleidoscope& scene, std::int32_t wedgeIndex = 0, unsigned int seed = 1) {
    scene.selectWedge(wedgeIndex, false);
    scene.discField.reset();
    seedRandom(seed);
    scene.discField = std::make_unique<DiscField>(&scene);
    scene.discField->init();
}

// The glow's copy of the figure as the last capture left it, a luminance texel per pixel.
inline std::vector<GLubyte> glowLuminance() {
    std::vector<GLubyte> texels(static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

class SceneTest : public testing::Test {
public:
    static constexpr int kWindowSize = 256;

protected:
    void SetUp() override {
        useManualPerformanceCounter(1000, 0);
        gl = std::make_unique<HeadlessGl>(kWindowSize, kWindowSize);
        ASSERT_TRUE(gl->ready());
    }
    void TearDown() override { gl.reset(); }

    std::unique_ptr<HeadlessGl> gl;
};
