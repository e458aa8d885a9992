// The glow on real pixels: the small copy that feeds it, the layers laid over the picture, and the
// windows too small to have one.
#include "scene/glow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene/wedge_image.h"
#include "scene_test_support.h"
#include "support/process_state.h"
#include "support/reference_frame.h"

namespace {

using Pixels = std::vector<std::uint8_t>;

void placeCamera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// The window rectangle, in pixels of a size x size viewport, that the logo strip covers.
struct Rect {
    int x0, y0, x1, y1;
};

Rect logoRect(int size) {
    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const GLint viewport[4] = {0, 0, size, size};
    GLdouble ax, ay, bx, by, z;
    gluProject(3.0, -5.125, 0.0, modelview, projection, viewport, &ax, &ay, &z);
    gluProject(7.0, -4.875, 0.0, modelview, projection, viewport, &bx, &by, &z);
    return {static_cast<int>(ax), static_cast<int>(ay), std::min(size, static_cast<int>(bx) + 1),
            static_cast<int>(by) + 1};
}

class GlowTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = std::make_unique<Kaleidoscope>(kWindowSize, kWindowSize);
        ASSERT_TRUE(glowSupported);
    }
    void TearDown() override {
        scene.reset();
        SceneTest::TearDown();
    }
    Pixels frame() {
        scene->renderFrame();
        return gl->readRgb();
    }
    void keepEvidence(const Pixels& rgb, const std::string& name) {
        writeRgbPng(name + ".png", rgb, gl->width(), gl->height());
    }

    std::unique_ptr<Kaleidoscope> scene;
};

}  // namespace

TEST_F(GlowTest, GlowBrightensThePictureAndNeverDarkensIt) {
    setClockMs(5000);
    scene->renderFrame();  // the rebirths due at this time happen here
    scene->glowOff = true;
    const Pixels plain = frame();
    ASSERT_EQ(frame(), plain) << "frames at the same time must be the same picture";
    scene->glowOff = false;
    const Pixels glowing = frame();

    std::size_t darker = 0, brighter = 0;
    long added = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        darker += glowing[i] < plain[i];
        brighter += glowing[i] > plain[i];
        added += glowing[i] - plain[i];
    }
    EXPECT_EQ(darker, 0u);
    EXPECT_GT(brighter, plain.size() / 4);
    EXPECT_GT(added, 0);
    if (HasFailure()) {
        keepEvidence(plain, "glow_plain");
        keepEvidence(glowing, "glow_on");
    }
}

TEST_F(GlowTest, CaptureFillsTheTextureAndWipesTheWholeBuffer) {
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeCamera();
    scene->captureGlow(scene->wedges[1]);
    scene->readGlowCopy();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWindowSize);
    EXPECT_EQ(viewport[3], kWindowSize);
    // Nothing of the small copy is left on screen, in the corner or elsewhere.
    const Pixels rgb = gl->readRgb();
    const std::size_t notCleared =
        std::count_if(rgb.begin(), rgb.end(), [&, i = std::size_t{0}](std::uint8_t v) mutable {
            const std::uint8_t expected[3] = {51, 77, 102};
            return std::abs(v - expected[i++ % 3]) > 1;
        });
    EXPECT_EQ(notCleared, 0u);
    if (HasFailure()) {
        keepEvidence(rgb, "glow_capture");
    }

    const std::vector<GLubyte> texels = glowLuminance();
    const std::size_t lit = std::count_if(texels.begin(), texels.end(), [](GLubyte t) { return t > 8; });
    EXPECT_GT(lit, texels.size() / 20);
}

TEST_F(GlowTest, TheLogoStripIsNotInTheGlowCopy) {
    // Discs kept near the centre, away from the logo's corner.
    for (int i = 0; i < kDiscCount; ++i) {
        scene->discField->discs[i].position = {0.3f, -1.0f, 0.0f};
        scene->discField->discs[i].boxFlag = 0;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeCamera();
    const Rect small = logoRect(kGlowTextureSize);
    const Rect full = logoRect(kWindowSize);
    ASSERT_GT(small.x1 - small.x0, 10);
    ASSERT_GE(small.y1 - small.y0, 3);

    scene->captureGlow(scene->wedges[1]);
    scene->readGlowCopy();
    const std::vector<GLubyte> texels = glowLuminance();
    int copyLogo = 0;
    for (int y = small.y0; y < small.y1; ++y) {
        for (int x = small.x0; x < small.x1; ++x) {
            copyLogo = std::max<int>(copyLogo, texels[y * kGlowTextureSize + x]);
        }
    }
    EXPECT_EQ(copyLogo, 0);

    const FigurePass pass = fullFigurePass(scene->activeViewport, true);
    scene->drawLogo(pass);
    scene->drawFigure(scene->wedges[1], pass);
    const Pixels rgb = gl->readRgb();
    int screenLogo = 0;
    for (int y = full.y0; y < full.y1; ++y) {
        for (int x = full.x0; x < full.x1; ++x) {
            screenLogo = std::max<int>(screenLogo, rgb[(y * kWindowSize + x) * 3]);
        }
    }
    EXPECT_GT(screenLogo, 10) << "the full-size pass shows the logo where the copy has none";
    if (HasFailure()) {
        keepEvidence(rgb, "glow_logo");
    }
}

TEST_F(GlowTest, LayersAddTheirAlphaSumUprightOverTheWholeViewport) {
    // Only the top-left quadrant of the copy is lit (t runs upward, so its top rows are last).
    std::vector<GLubyte> pattern(kGlowTextureSize * kGlowTextureSize, 0);
    for (int t = kGlowTextureSize / 2; t < kGlowTextureSize; ++t) {
        std::fill_n(pattern.begin() + t * kGlowTextureSize, kGlowTextureSize / 2, 255);
    }
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, kGlowTextureSize, kGlowTextureSize, 0, GL_LUMINANCE,
                 GL_UNSIGNED_BYTE, pattern.data());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeCamera();
    // As the disc layer leaves it: back faces culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    GLdouble projectionBefore[16], projectionAfter[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionBefore);

    scene->sumGlowLayers(pattern.data(), 12, 0.02f);
    scene->drawGlow();

    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
    EXPECT_TRUE(std::equal(projectionBefore, projectionBefore + 16, projectionAfter));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    // Where every layer shows the lit quadrant, each adds its strength of full white, rounded to
    // the picture's 8 bits: strengths from 0.075 down by 0.075 / 12 a layer.
    int layered = 0;
    float alpha = 0.075f;
    for (int layer = 0; layer < 12; ++layer) {
        layered += static_cast<int>(std::lround(255.0 * alpha));
        alpha -= 0.075f / 12.0f;
    }
    const Pixels rgb = gl->readRgb();
    const auto at = [&](double fx, double fy) {
        const int x = static_cast<int>(fx * kWindowSize), y = static_cast<int>(fy * kWindowSize);
        return static_cast<int>(rgb[(y * kWindowSize + x) * 3 + 1]);
    };
    EXPECT_NEAR(at(0.1, 0.9), layered, 1);  // top left
    EXPECT_NEAR(at(0.3, 0.7), layered, 1);
    EXPECT_LE(at(0.9, 0.9), 1);  // top right
    EXPECT_LE(at(0.1, 0.1), 1);  // bottom left
    EXPECT_LE(at(0.7, 0.3), 1);  // bottom right
    if (HasFailure()) {
        keepEvidence(rgb, "glow_layers");
    }
}

TEST_F(GlowTest, TheCaptureWipesItsViewsCornerOnlyAndADarkSumAddsNothing) {
    // The glow's copy is drawn in the top-left corner of the view, the size of the copy, before
    // the picture is drawn there, and read back; the corner is left black as the frame cleared it.
    // A view away from the window's origin keeps its corner there, and nothing outside the view
    // changes: other monitors' figures stay. A dark copy sums to black, and laying it over the
    // picture must leave every pixel as it was.
    const std::vector<GLubyte> dark(kGlowTextureSize * kGlowTextureSize, 0);
    setClockMs(5000);
    for (const GLint origin : {0, 40}) {
        SCOPED_TRACE(origin);
        scene->glowOff = true;
        scene->renderFrame();
        scene->glowOff = false;
        const Pixels picture = gl->readRgb();
        std::size_t lit = 0;
        for (std::uint8_t v : picture) {
            lit += v > 0 ? 1 : 0;
        }
        ASSERT_GT(lit, picture.size() / 10) << "a picture to keep";
        const SceneViewport view{origin, origin / 2, kWindowSize - origin, kWindowSize - origin};
        scene->useViewport(view);
        scene->captureGlow(scene->wedgeForFrame());
        scene->readGlowCopy();
        const Pixels captured = gl->readRgb();
        EXPECT_GT(std::count_if(scene->glowSumPixels.begin(), scene->glowSumPixels.end(),
                                [](unsigned char texel) { return texel != 0; }),
                  0)
            << "the copy summed to nothing";
        std::size_t changedOutside = 0;
        std::size_t litInCorner = 0;
        for (int y = 0; y < kWindowSize; ++y) {
            for (int x = 0; x < kWindowSize; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWindowSize + x) * 3;
                const bool inView =
                    x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height;
                const bool inCorner =
                    inView && x < view.x + kGlowTextureSize && y >= view.y + view.height - kGlowTextureSize;
                for (std::size_t k = i; k < i + 3; ++k) {
                    changedOutside += !inView && captured[k] != picture[k] ? 1 : 0;
                    litInCorner += inCorner && captured[k] != 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(changedOutside, 0u);
        EXPECT_EQ(litInCorner, 0u);
        scene->sumGlowLayers(dark.data(), kGlowLayers, kGlowStep);
        scene->drawGlow();
        const Pixels after = gl->readRgb();
        scene->useViewport({0, 0, kWindowSize, kWindowSize});
        EXPECT_EQ(after, captured);
        if (HasFailure()) {
            keepEvidence(picture, "glow_corner_picture");
            keepEvidence(captured, "glow_corner_captured");
            keepEvidence(after, "glow_corner_after");
        }
    }
}

TEST_F(GlowTest, TheGlowOfAFigureNearTheCentreReachesAsFarAsItsLayers) {
    // Small discs gathered near the centre: the overlay is laid only where the sum can be lit,
    // which the discs' reach bounds, and the layers magnify the copy up to the last one's zoom.
    // The picture must be the one twelve full-size layers give, out to the glow's farthest edge.
    useFixedField(*scene, 0, 5);
    setClockMs(4000);
    for (int i = 0; i < kDiscCount; ++i) {
        Disc& disc = scene->discField->discs[i];
        const double direction = 2.0 * M_PI * i / kDiscCount;
        disc.position = {static_cast<float>(0.9 * std::cos(direction)),
                         static_cast<float>(0.9 * std::sin(direction)), 0.0f};
        disc.size = 0.35f;
        disc.boxFlag = 0;
    }
    scene->updateClock();
    scene->wedgeHeld = true;
    scene->glowOff = true;
    const Pixels plain = frame();
    scene->glowOff = false;
    const Pixels program = frame();
    auto calls = std::make_unique<FrameCalls>();
    recordFrameCalls(*scene, scene->wedgeForFrame(), true, calls.get());
    emitFrameCalls(*calls);
    const Pixels reference = gl->readRgb();

    // Where the figure leaves the picture black, only the glow shows. The summed layers stray
    // from the layers laid one by one by a level or two; where the overlay is left out, the glow
    // is missing altogether.
    std::size_t glowing = 0;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < program.size(); i += 3) {
        if (plain[i] != 0 || plain[i + 1] != 0 || plain[i + 2] != 0) {
            continue;
        }
        for (std::size_t k = i; k < i + 3; ++k) {
            glowing += reference[k] >= 4 ? 1 : 0;
            missing += reference[k] >= 4 && program[k] + 3 < reference[k] ? 1 : 0;
        }
    }
    ASSERT_GT(glowing, program.size() / 20) << "too little glow beyond the figure to compare";
    EXPECT_EQ(missing, 0u) << "of " << glowing << " glowing channels beyond the figure";
    if (HasFailure()) {
        keepEvidence(program, "glow_centre_program");
        keepEvidence(reference, "glow_centre_reference");
    }
}

TEST(GlowEdge, TheSummedGlowFollowsTheLayersAcrossTheLitRegionsEdge) {
    // A lit square in the middle of the copy: each layer's edge lands elsewhere on the screen, so
    // the layers' sum climbs in steps, each smoothed over several pixels by the texture's filter.
    // The program sums the layers small and magnifies the sum once; that must follow the layers
    // laid one by one at full size across the whole climb.
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    useManualPerformanceCounter(1000, 0);
    HeadlessGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ready());
    Kaleidoscope scene(kWidth, kHeight);
    ASSERT_TRUE(glowSupported);
    std::vector<GLubyte> pattern(kGlowTextureSize * kGlowTextureSize, 0);
    for (int t = kGlowTextureSize / 4; t < kGlowTextureSize * 3 / 4; ++t) {
        std::fill_n(pattern.begin() + t * kGlowTextureSize + kGlowTextureSize / 4, kGlowTextureSize / 2, 255);
    }
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, kGlowTextureSize, kGlowTextureSize, 0, GL_LUMINANCE,
                 GL_UNSIGNED_BYTE, pattern.data());
    const auto blackPicture = [] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        placeCamera();
        glEnable(GL_CULL_FACE);
    };

    blackPicture();
    scene.sumGlowLayers(pattern.data(), kGlowLayers, kGlowStep);
    scene.drawGlow();
    const Pixels summed = gl.readRgb();
    blackPicture();
    emitGlowLayers(glowTexture, 12, 0.02f);
    const Pixels layered = gl.readRgb();

    // Along the middle row, from the left edge to the centre, across every layer's edge: how far
    // the sum strays from the layers, and the largest step from one pixel to the next in each.
    // Each texel of the sum covers 8 pixels; unfiltered, it would climb in steps of a texel's
    // difference where the layers climb smoothly.
    const auto red = [&](const Pixels& rgb, int x) {
        return static_cast<int>(rgb[(static_cast<std::size_t>(kHeight / 2) * kWidth + x) * 3]);
    };
    int largest = 0;
    int largestAt = 0;
    int summedStep = 0;
    int layeredStep = 0;
    for (int x = 0; x < kWidth / 2; ++x) {
        const int difference = std::abs(red(summed, x) - red(layered, x));
        if (difference > largest) {
            largest = difference;
            largestAt = x;
        }
        if (x > 0) {
            summedStep = std::max(summedStep, std::abs(red(summed, x) - red(summed, x - 1)));
            layeredStep = std::max(layeredStep, std::abs(red(layered, x) - red(layered, x - 1)));
        }
    }
    EXPECT_GT(red(layered, kWidth / 2), 100) << "no lit region";
    // The sum measures 4 from the layers and steps of 3 against their 4 here; a sum sampled
    // without filtering strays 8 and steps 19.
    EXPECT_LE(largest, 5) << "at x = " << largestAt;
    EXPECT_LE(summedStep, layeredStep + 1);
    if (HasFailure()) {
        writeRgbPng("glow_edge_summed.png", summed, kWidth, kHeight);
        writeRgbPng("glow_edge_layered.png", layered, kWidth, kHeight);
    }
}

TEST(GlowLogo, TheCopyIsReadBeforeTheLogoStripReachesItsCorner) {
    // A view so low and narrow that the logo strip, drawn before the figure, reaches into the
    // top-left corner where the glow's copy waits: the copy the frame takes must be the one taken
    // on its own, without the strip.
    constexpr int kWidth = 128;
    constexpr int kHeight = 130;
    useManualPerformanceCounter(1000, 0);
    HeadlessGl gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ready());
    Kaleidoscope scene(kWidth, kHeight);
    ASSERT_TRUE(glowSupported);
    ASSERT_TRUE(logoMeetsGlowCopy({0, 0, kWidth, kHeight}));
    useFixedField(scene, 0, 5);
    setClockMs(4000);
    scene.renderFrame();
    const std::vector<GLubyte> framed = glowLuminance();
    glClear(GL_COLOR_BUFFER_BIT);
    scene.captureGlow(scene.wedgeForFrame());
    scene.readGlowCopy();
    const std::vector<GLubyte> alone = glowLuminance();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        differing += framed[i] != alone[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << alone.size() << " texels";
}

TEST(GlowWindowSize, WindowsSmallerThanTheCopyGoWithoutGlow) {
    const struct {
        int width, height;
        bool glow;
    } cases[] = {{100, 100, false}, {200, 127, false}, {127, 200, false}, {128, 128, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        resetProcessState();
        useManualPerformanceCounter(1000, 0);
        HeadlessGl gl(c.width, c.height);
        ASSERT_TRUE(gl.ready());
        Kaleidoscope scene(c.width, c.height);
        ASSERT_TRUE(glowSupported);
        setClockMs(3000);
        scene.renderFrame();
        scene.glowOff = true;
        scene.renderFrame();
        const Pixels plain = gl.readRgb();
        scene.glowOff = false;
        scene.renderFrame();
        EXPECT_EQ(gl.readRgb() != plain, c.glow);
        const std::vector<GLubyte> texels = glowLuminance();
        EXPECT_EQ(std::any_of(texels.begin(), texels.end(), [](GLubyte t) { return t != 0; }), c.glow);
    }
}

TEST(GlowCapability, AContextLackingOneOfTheNamesHasNoGlowAndTheToggleChangesNothing) {
    useManualPerformanceCounter(1000, 0);
    glowTexture = 5;  // a name left over from an earlier window
    // Mesa then advertises only extensions from before 1998: the compiled vertex arrays of 1996 but
    // not the multitexture of 1998.
    setenv("MESA_EXTENSION_MAX_YEAR", "1997", 1);
    HeadlessGl gl(SceneTest::kWindowSize, SceneTest::kWindowSize);
    ASSERT_TRUE(gl.ready());
    // Mesa reads the variable when it first builds the context's extension string.
    const std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    unsetenv("MESA_EXTENSION_MAX_YEAR");
    if (extensions.find("GL_EXT_compiled_vertex_array") == std::string::npos ||
        extensions.find("GL_ARB_multitexture") != std::string::npos) {
        // CI installs the Mesa this test is written for: nothing may skip there.
        ASSERT_STRNE(std::getenv("CI"), "true") << "this Mesa does not limit its extensions by year";
        GTEST_SKIP() << "this Mesa does not limit its extensions by year";
    }

    Kaleidoscope scene(SceneTest::kWindowSize, SceneTest::kWindowSize);
    EXPECT_FALSE(glowSupported);
    EXPECT_EQ(glowTexture, 0u);
    setClockMs(3000);
    // The first frame at a time may start a change of wedge; frames after it at the same time
    // draw the same picture.
    scene.renderFrame();
    scene.renderFrame();
    const Pixels withGlow = gl.readRgb();
    scene.toggleGlow();
    scene.renderFrame();
    EXPECT_EQ(gl.readRgb(), withGlow);
    // Without the overlay the depth test stays off as the disc layer leaves it.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}
