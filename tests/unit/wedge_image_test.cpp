// The mirrored figure laid around the centre from one wedge drawn once against the same figure
// with every disc drawn in every copy, on real pixels: at the sizes where the program lays it, at
// the configurations' wedges and at glide angles whose last copies overlap the first ones, on a
// viewport whose centre falls on a pixel's middle, and over the logo; and the glow's squeezed copy
// of the figure, laid from a small wedge.
//
// Each case has its own bounds, a little above what the laid figure measures here, all well inside
// the program's general limits (mean 1.0, 99.5th percentile 12): the turned copies are resampled
// once, which softens the discs' edges by a level or two.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/gl.h"
#include "discs/disc.h"
#include "discs/disc_drawing.h"
#include "scene/glow.h"
#include "scene/kaleidoscope.h"
#include "scene_test_support.h"
#include "support/picture_difference.h"

namespace {

struct Case {
    const char* name;
    int width;
    int height;
    // The wedge's angle in degrees: 36 and 15 are the first and last configurations'.
    float angle;
    std::int64_t ms;
    double mean;
    int percentile;
};

const Case kCases[] = {
    {"FullHdTenWedges", 1920, 1080, 36.0f, 61000, 0.15, 4},
    {"FullHdTwentyFourWedges", 1920, 1080, 15.0f, 61000, 0.14, 3},
    {"YoungFieldTenWedges", 1280, 720, 36.0f, 2000, 0.11, 3},
    // 11 copies of 33 degrees: the last one goes over the first one's slot.
    {"GlideOddCount", 1280, 720, 33.0f, 30000, 0.2, 5},
    // 10 copies of 37 degrees: the last one overlaps the first by 10 degrees.
    {"GlidePartOverlap", 1280, 720, 37.0f, 30000, 0.2, 5},
    {"OddSizeCentredOnAPixel", 1001, 667, 24.0f, 250000, 0.25, 5},
    // On a portrait screen the wedge reaches farther from the centre than half the width, and
    // the logo strip into the corner where the wedge is drawn.
    {"PortraitWiderWedgeThanHalfTheScreen", 600, 900, 36.0f, 61000, 0.4, 5},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LaidWedge : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        useManualPerformanceCounter(1000, 0);
        gl = std::make_unique<HeadlessGl>(GetParam().width, GetParam().height);
        ASSERT_TRUE(gl->ready());
    }
    void TearDown() override { gl.reset(); }

    std::unique_ptr<HeadlessGl> gl;
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The figure alone, through the camera of a frame, laid from one wedge or with every copy drawn.
std::vector<std::uint8_t> drawnFigure(Kaleidoscope& scene, const HeadlessGl& gl, const MirrorWedge& wedge,
                                      bool everyCopy) {
    scene.drawsEveryCopy = everyCopy;
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const FigurePass pass = fullFigurePass(scene.activeViewport, true);
    scene.drawLogo(pass);
    scene.drawFigure(wedge, pass);
    return gl.readRgb();
}

// How many channels are brighter than a dim glow.
std::size_t litChannels(const std::vector<std::uint8_t>& rgb) {
    std::size_t lit = 0;
    for (std::uint8_t channel : rgb) {
        lit += channel > 16 ? 1 : 0;
    }
    return lit;
}

// The laid picture against the one with every copy drawn, within the case's bounds; both are kept
// as PNGs, named after `what` and the case, when they are not.
void expectLikeEveryCopy(const char* what, const Case& c, const std::vector<std::uint8_t>& laid,
                         const std::vector<std::uint8_t>& everyCopy, int width, int height) {
    EXPECT_GT(litChannels(everyCopy), everyCopy.size() / 20) << "the picture to compare shows almost nothing";
    const PictureDifference difference = comparePictures(laid, everyCopy, width);
    EXPECT_TRUE(difference.meanPerChannel <= c.mean && difference.percentile995 <= c.percentile)
        << "mean per channel " << difference.meanPerChannel << " (bound " << c.mean << "), 99.5th percentile "
        << difference.percentile995 << " (bound " << c.percentile << "), largest " << difference.largest
        << " at " << difference.largestX << "," << difference.largestY;
    if (testing::Test::HasFailure()) {
        const std::string name = std::string(what) + "_" + c.name;
        writeRgbPng(name + "_laid.png", laid, width, height);
        writeRgbPng(name + "_every_copy.png", everyCopy, width, height);
    }
}

}  // namespace

TEST_P(LaidWedge, ShowsWhatEveryCopyDrawnShows) {
    const Case& c = GetParam();
    Kaleidoscope scene(c.width, c.height);
    useFixedField(scene, 0, 11);
    scene.glowOff = true;
    setClockMs(c.ms);
    scene.renderFrame();
    MirrorWedge wedge;
    wedge.build(c.angle);

    const std::vector<std::uint8_t> laid = drawnFigure(scene, *gl, wedge, false);
    const std::vector<std::uint8_t> everyCopy = drawnFigure(scene, *gl, wedge, true);

    expectLikeEveryCopy("laid_wedge", c, laid, everyCopy, c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(SizesAndAngles, LaidWedge, testing::ValuesIn(kCases), caseName);

namespace {

// The glow's squeezed copy of the figure laid from a small wedge against every copy's discs drawn
// squeezed: on a wide screen and on a nearly square one, and at a glide whose last copy overlaps
// the first. The small wedge is resampled into squeezed pixels, which moves single texels by up to
// a tenth of full brightness; the copy goes over the picture blurred and at under half strength,
// and the frame's own test holds the result.
const Case kGlowCopyCases[] = {
    {"FullHdTenWedges", 1920, 1080, 36.0f, 61000, 0.8, 10},
    {"FullHdTwentyFourWedges", 1920, 1080, 15.0f, 61000, 0.65, 12},
    {"NearlySquareTenWedges", 1280, 1024, 36.0f, 30000, 1.15, 14},
    {"GlidePartOverlap", 1920, 1080, 37.0f, 30000, 1.05, 15},
};

class GlowCopy : public LaidWedge {};

// The glow's copy of the figure, as grey in RGB, from the small wedge or from every copy.
std::vector<std::uint8_t> glowCopy(Kaleidoscope& scene, const MirrorWedge& wedge, bool everyCopy) {
    scene.drawsEveryCopy = everyCopy;
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    scene.captureGlow(wedge);
    scene.readGlowCopy();
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t level : glowLuminance()) {
        rgb.insert(rgb.end(), 3, level);
    }
    return rgb;
}

}  // namespace

TEST_P(GlowCopy, ShowsWhatEveryCopyDrawnSqueezedShows) {
    const Case& c = GetParam();
    Kaleidoscope scene(c.width, c.height);
    useFixedField(scene, 0, 11);
    setClockMs(c.ms);
    scene.renderFrame();
    ASSERT_TRUE(scene.glowActive());
    MirrorWedge wedge;
    wedge.build(c.angle);
    scene.useViewport({0, 0, c.width, c.height});

    const std::vector<std::uint8_t> laid = glowCopy(scene, wedge, false);
    const std::vector<std::uint8_t> everyCopy = glowCopy(scene, wedge, true);

    expectLikeEveryCopy("glow_copy", c, laid, everyCopy, kGlowTextureSize, kGlowTextureSize);
}

INSTANTIATE_TEST_SUITE_P(SizesAndAngles, GlowCopy, testing::ValuesIn(kGlowCopyCases), caseName);

// The faint logo strip under the copies: laid copies dim it by their coverage as the discs drawn
// over it do. Big discs in a ring through the strip cover it in some copies and not in others.
TEST(LaidWedgeOverLogo, DimsTheLogoAsTheDiscsDo) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    useManualPerformanceCounter(1000, 0);
    HeadlessGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ready());
    Kaleidoscope scene(kWidth, kHeight);
    useFixedField(scene, 0, 3);
    setClockMs(20000);
    scene.updateClock();
    const MirrorWedge& wedge = scene.wedges[0];
    for (int i = 0; i < kDiscCount; ++i) {
        Disc& disc = scene.discField->discs[i];
        const double direction = (272.0 + 32.0 * i / kDiscCount) * M_PI / 180.0;
        disc.position = {static_cast<float>(7.0 * std::cos(direction)),
                         static_cast<float>(7.0 * std::sin(direction)), 0.0f};
        disc.size = 0.6f;
        disc.boxFlag = 0;
    }
    scene.useViewport({0, 0, kWidth, kHeight});
    // The strip's box, in pixels from the lower-left corner.
    const double scale = kHeight / 2.0 / kEyeDistance;
    const int left = static_cast<int>(kWidth / 2.0 + (kLogoCentreX - kLogoHalfWidth) * scale);
    const int right = static_cast<int>(kWidth / 2.0 + (kLogoCentreX + kLogoHalfWidth) * scale);
    const int bottom = static_cast<int>(kHeight / 2.0 + (kLogoCentreY - kLogoHalfHeight) * scale);
    const int top = static_cast<int>(kHeight / 2.0 + (kLogoCentreY + kLogoHalfHeight) * scale) + 1;
    const int width = right - left;
    const auto logoStrip = [&](bool everyCopy) {
        const std::vector<std::uint8_t> rgb = drawnFigure(scene, gl, wedge, everyCopy);
        std::vector<std::uint8_t> strip;
        for (int y = bottom; y < top; ++y) {
            const auto row = rgb.begin() + (static_cast<std::ptrdiff_t>(y) * kWidth + left) * 3;
            strip.insert(strip.end(), row, row + static_cast<std::ptrdiff_t>(width) * 3);
        }
        return strip;
    };
    const std::vector<std::uint8_t> laid = logoStrip(false);
    const std::vector<std::uint8_t> everyCopy = logoStrip(true);

    EXPECT_GT(litChannels(everyCopy), everyCopy.size() / 10) << "the discs do not cover the logo strip";
    const PictureDifference difference = comparePictures(laid, everyCopy, width);
    EXPECT_LE(difference.largest, 6) << "at " << difference.largestX << "," << difference.largestY
                                     << " of the strip";
}
