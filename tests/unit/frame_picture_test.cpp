// The program's frame against the straightforward drawing of the same frame: the glow summed at
// the copy's size and laid over once where it is not black, and the discs placed once for all
// copies, each cut down to its cell's octagon, must draw the picture that twelve full-size layers
// and every whole disc in every copy draw. The glow's small copy, the frame's first pass, is held
// to the figure drawn small the same way.
//
// Each configuration has its own bounds, a little above what the faster drawing measures here, so
// that a real fault shows even where it stays inside the program's general limits (mean 1.0,
// 99.5th percentile 12). Without mirrors the pictures agree but for lone pixels and the clear
// texels of the masks; with them the copies laid from one wedge are resampled once, which moves
// the discs' finest detail by a few levels; the glow's sum differs from the layers by a level or two.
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

// The mirrored figure and the glow's copy of it are laid from one wedge each; on views less high
// than 672 pixels the wedge is drawn finer than the view, in tiles of the view's size.
const Case kCases[] = {
    {"TenWedgesGlowOffMirrorsOff", kTenWedges, false, false, 0.002, 0},
    {"TenWedgesGlowOffMirrorsOn", kTenWedges, false, true, 0.55, 8},
    {"TenWedgesGlowOnMirrorsOff", kTenWedges, true, false, 0.21, 2},
    {"TenWedgesGlowOnMirrorsOn", kTenWedges, true, true, 0.95, 8},
    {"TwentyFourWedgesGlowOffMirrorsOff", kTwentyFourWedges, false, false, 0.002, 0},
    {"TwentyFourWedgesGlowOffMirrorsOn", kTwentyFourWedges, false, true, 0.58, 9},
    {"TwentyFourWedgesGlowOnMirrorsOff", kTwentyFourWedges, true, false, 0.17, 2},
    {"TwentyFourWedgesGlowOnMirrorsOn", kTwentyFourWedges, true, true, 0.95, 10},
    {"TenWedgesGlowOnMirrorsOnFullHd", kTenWedges, true, true, 0.6, 8, 1920, 1080},
    {"TwentyFourWedgesGlowOnMirrorsOnFullHd", kTwentyFourWedges, true, true, 0.62, 8, 1920, 1080},
    // A settings dialog's preview.
    {"TenWedgesGlowOffMirrorsOffPreview", kTenWedges, false, false, 0.002, 0, 320, 240},
    {"TenWedgesGlowOffMirrorsOnPreview", kTenWedges, false, true, 0.42, 7, 320, 240},
    {"TenWedgesGlowOnMirrorsOffPreview", kTenWedges, true, false, 0.17, 2, 320, 240},
    {"TenWedgesGlowOnMirrorsOnPreview", kTenWedges, true, true, 0.78, 8, 320, 240},
    {"TwentyFourWedgesGlowOffMirrorsOffPreview", kTwentyFourWedges, false, false, 0.002, 0, 320, 240},
    {"TwentyFourWedgesGlowOffMirrorsOnPreview", kTwentyFourWedges, false, true, 0.45, 9, 320, 240},
    {"TwentyFourWedgesGlowOnMirrorsOffPreview", kTwentyFourWedges, true, false, 0.14, 2, 320, 240},
    {"TwentyFourWedgesGlowOnMirrorsOnPreview", kTwentyFourWedges, true, true, 0.8, 9, 320, 240},
    // The Windows preview, too low for the glow: the wedge at six times the view's pixels, in
    // tiles of the view; 10 wedges' would need more of them than every copy costs.
    {"TenWedgesMirrorsOffWindowsPreview", kTenWedges, true, false, 0.002, 0, 152, 112},
    {"TenWedgesMirrorsOnWindowsPreview", kTenWedges, true, true, 0.003, 1, 152, 112},
    {"TwentyFourWedgesMirrorsOffWindowsPreview", kTwentyFourWedges, true, false, 0.002, 0, 152, 112},
    {"TwentyFourWedgesMirrorsOnWindowsPreview", kTwentyFourWedges, true, true, 0.55, 12, 152, 112},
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
// straightforward way: laid from a small wedge at both sizes. Bounds a little above what each
// measures here.
const Case kGlowCopyCases[] = {
    {"TenWedges", kTenWedges, true, true, 0.47, 6},
    {"TwentyFourWedges", kTwentyFourWedges, true, true, 0.65, 6},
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
