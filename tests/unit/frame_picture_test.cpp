// The program's frame against the straightforward drawing of the same frame: the glow summed at
// the copy's size and laid over once, and the discs placed once for all copies, must draw the
// picture that twelve full-size layers and every disc in every copy draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"
#include "support/picture_difference.h"
#include "support/reference_frame.h"

namespace {

constexpr int kSize = SceneTest::kWindowSize;
// Wedge configurations 1 and 8: 10 and 24 wedges.
constexpr int kTenWedges = 0;
constexpr int kTwentyFourWedges = 7;

using Case = std::tuple<int, bool, bool>;  // wedge configuration, glow, mirrors

class FramePicture : public SceneTest, public testing::WithParamInterface<Case> {};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    const int wedgeIndex = std::get<0>(info.param);
    return std::string(wedgeIndex == kTenWedges ? "TenWedges" : "TwentyFourWedges") +
           (std::get<1>(info.param) ? "GlowOn" : "GlowOff") +
           (std::get<2>(info.param) ? "MirrorsOn" : "MirrorsOff");
}

}  // namespace

TEST_P(FramePicture, MatchesTheStraightforwardDrawingWithinTheLimits) {
    const auto [wedgeIndex, glow, mirrors] = GetParam();
    Kaleidoscope scene(kSize, kSize);
    ASSERT_TRUE(glowSupported);
    useFixedField(scene, wedgeIndex, 7);
    scene.glowOff = !glow;
    scene.mirrorsOff = !mirrors;
    auto calls = std::make_unique<FrameCalls>();
    // A young field, one grown over a minute, and one whose discs have all been reborn.
    for (const std::int64_t ms : {2000, 61000, 250000}) {
        SCOPED_TRACE(ms);
        // A rebirth may ask for another wedge; each case keeps its own.
        wedgeTransition = WedgeTransition{};
        scene.selectWedge(wedgeIndex, false);
        setClockMs(ms);
        scene.renderFrame();
        const std::vector<std::uint8_t> program = gl->readRgb();
        recordFrameCalls(scene, scene.wedgeForFrame(), scene.glowActive(), calls.get());
        emitFrameCalls(*calls);
        const std::vector<std::uint8_t> reference = gl->readRgb();

        std::size_t lit = 0;
        for (std::uint8_t channel : reference) {
            lit += channel > 16 ? 1 : 0;
        }
        EXPECT_GT(lit, reference.size() / 50) << "the frame to compare shows almost nothing";
        const PictureDifference difference = comparePictures(program, reference, kSize);
        EXPECT_TRUE(withinLimits(difference))
            << "mean per channel " << difference.meanPerChannel << ", 99.5th percentile "
            << difference.percentile995 << ", largest " << difference.largest << " at " << difference.largestX
            << "," << difference.largestY;
        if (HasFailure()) {
            const std::string name = "frame_picture_" + std::to_string(wedgeIndex) + "_" +
                                     std::to_string(glow) + std::to_string(mirrors) + "_" +
                                     std::to_string(ms);
            writeRgbPng(name + "_program.png", program, kSize, kSize);
            writeRgbPng(name + "_reference.png", reference, kSize, kSize);
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WedgesGlowAndMirrors, FramePicture,
                         testing::Combine(testing::Values(kTenWedges, kTwentyFourWedges), testing::Bool(),
                                          testing::Bool()),
                         caseName);
