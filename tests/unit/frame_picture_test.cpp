// The program's frame against the straightforward drawing of the same frame: the glow summed at
// the copy's size and laid over once where it is not black, and the discs placed once for all
// copies, each cut down to its cell's octagon, must draw the picture that twelve full-size layers
// and every whole disc in every copy draw. The glow's small copy, the frame's first pass, is held
// to the figure drawn small the same way.
//
// Each configuration has its own bounds, a little above what the faster drawing measures here, so
// that a real fault shows even where it stays inside the program's general limits (mean 1.0,
// 99.5th percentile 12). Without the glow the pictures agree but for lone pixels along the wedges'
// sides and the clear texels of the masks; the glow's sum differs from the layers by a level or two.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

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

struct Case {
    const char* name;
    int wedgeIndex;
    bool glow;
    bool mirrors;
    // The largest mean difference per channel and 99.5th percentile allowed, in 1/255.
    double mean;
    int percentile;
    int width = kSize;
    int height = kSize;
};

const Case kCases[] = {
    {"TenWedgesGlowOffMirrorsOff", kTenWedges, false, false, 0.002, 0},
    {"TenWedgesGlowOffMirrorsOn", kTenWedges, false, true, 0.003, 0},
    {"TenWedgesGlowOnMirrorsOff", kTenWedges, true, false, 0.21, 2},
    {"TenWedgesGlowOnMirrorsOn", kTenWedges, true, true, 0.62, 3},
    {"TwentyFourWedgesGlowOffMirrorsOff", kTwentyFourWedges, false, false, 0.002, 0},
    {"TwentyFourWedgesGlowOffMirrorsOn", kTwentyFourWedges, false, true, 0.004, 0},
    {"TwentyFourWedgesGlowOnMirrorsOff", kTwentyFourWedges, true, false, 0.17, 2},
    {"TwentyFourWedgesGlowOnMirrorsOn", kTwentyFourWedges, true, true, 0.58, 2},
    // At full HD the mirrored figure and the glow's copy of it are laid from one wedge each.
    {"TenWedgesGlowOnMirrorsOnFullHd", kTenWedges, true, true, 0.6, 8, 1920, 1080},
    {"TwentyFourWedgesGlowOnMirrorsOnFullHd", kTwentyFourWedges, true, true, 0.62, 8, 1920, 1080},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class FramePicture : public SceneTest, public testing::WithParamInterface<Case> {};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace

TEST_P(FramePicture, MatchesTheStraightforwardDrawingWithinItsBounds) {
    const Case& c = GetParam();
    ASSERT_LE(c.mean, kMeanDifferenceLimit);
    ASSERT_LE(c.percentile, kPercentileDifferenceLimit);
    if (c.width != kSize || c.height != kSize) {
        gl.reset();
        gl = std::make_unique<HeadlessGl>(c.width, c.height);
        ASSERT_TRUE(gl->ready());
    }
    Kaleidoscope scene(c.width, c.height);
    ASSERT_TRUE(glowSupported);
    useFixedField(scene, c.wedgeIndex, 7);
    scene.glowOff = !c.glow;
    scene.mirrorsOff = !c.mirrors;
    auto calls = std::make_unique<FrameCalls>();
    // A young field, one grown over a minute, and one whose discs have all been reborn.
    for (const std::int64_t ms : {2000, 61000, 250000}) {
        SCOPED_TRACE(ms);
        // A rebirth may ask for another wedge; each case keeps its own.
        wedgeTransition = WedgeTransition{};
        scene.selectWedge(c.wedgeIndex, false);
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
        const PictureDifference difference = comparePictures(program, reference, c.width);
        EXPECT_TRUE(difference.meanPerChannel <= c.mean && difference.percentile995 <= c.percentile)
            << "mean per channel " << difference.meanPerChannel << " (bound " << c.mean
            << "), 99.5th percentile " << difference.percentile995 << " (bound " << c.percentile
            << "), largest " << difference.largest << " at " << difference.largestX << ","
            << difference.largestY;
        if (HasFailure()) {
            const std::string name = std::string("frame_picture_") + c.name + "_" + std::to_string(ms);
            writeRgbPng(name + "_program.png", program, c.width, c.height);
            writeRgbPng(name + "_reference.png", reference, c.width, c.height);
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WedgesGlowAndMirrors, FramePicture, testing::ValuesIn(kCases), caseName);

namespace {

// The glow's small copy, as the frame's first pass draws it, against the figure drawn small the
// straightforward way: at 256x256 every copy's discs are drawn, at full HD the copy is laid from
// a small wedge. Bounds a little above what each measures here.
const Case kGlowCopyCases[] = {
    {"TenWedges", kTenWedges, true, true, 0.002, 0},
    {"TwentyFourWedges", kTwentyFourWedges, true, true, 0.002, 0},
    {"TenWedgesFullHd", kTenWedges, true, true, 0.7, 9, 1920, 1080},
    {"TwentyFourWedgesFullHd", kTwentyFourWedges, true, true, 0.7, 9, 1920, 1080},
};

class FramePasses : public FramePicture {};

// The glow's copy of the figure as grey RGB.
std::vector<std::uint8_t> glowCopy() {
    std::vector<std::uint8_t> rgb;
    for (const GLubyte level : glowLuminance()) {
        rgb.insert(rgb.end(), 3, level);
    }
    return rgb;
}

}  // namespace

TEST_P(FramePasses, TheGlowsCopyIsTheWholeFigureDrawnSmall) {
    const Case& c = GetParam();
    if (c.width != kSize || c.height != kSize) {
        gl.reset();
        gl = std::make_unique<HeadlessGl>(c.width, c.height);
        ASSERT_TRUE(gl->ready());
    }
    Kaleidoscope scene(c.width, c.height);
    ASSERT_TRUE(glowSupported);
    useFixedField(scene, c.wedgeIndex, 7);
    auto calls = std::make_unique<FrameCalls>();
    for (const std::int64_t ms : {2000, 61000}) {
        SCOPED_TRACE(ms);
        wedgeTransition = WedgeTransition{};
        scene.selectWedge(c.wedgeIndex, false);
        setClockMs(ms);
        scene.renderFrame();
        const std::vector<std::uint8_t> program = glowCopy();
        recordFrameCalls(scene, scene.wedgeForFrame(), true, calls.get());
        emitFrameCalls(*calls);
        const std::vector<std::uint8_t> reference = glowCopy();

        std::size_t lit = 0;
        for (std::uint8_t channel : reference) {
            lit += channel > 16 ? 1 : 0;
        }
        EXPECT_GT(lit, reference.size() / 10) << "the copy to compare shows almost nothing";
        const PictureDifference difference = comparePictures(program, reference, kGlowTextureSize);
        EXPECT_TRUE(difference.meanPerChannel <= c.mean && difference.percentile995 <= c.percentile)
            << "mean per channel " << difference.meanPerChannel << " (bound " << c.mean
            << "), 99.5th percentile " << difference.percentile995 << " (bound " << c.percentile
            << "), largest " << difference.largest << " at " << difference.largestX << ","
            << difference.largestY;
        if (HasFailure()) {
            const std::string name = std::string("glow_copy_") + c.name + "_" + std::to_string(ms);
            writeRgbPng(name + "_program.png", program, kGlowTextureSize, kGlowTextureSize);
            writeRgbPng(name + "_reference.png", reference, kGlowTextureSize, kGlowTextureSize);
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GlowCopy, FramePasses, testing::ValuesIn(kGlowCopyCases), caseName);
