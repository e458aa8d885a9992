// The kaleidoscope's symmetry on real pixels: with the real disc field, the twelve-wedge figure
// repeats every 60 degrees and mirrors across every wedge side, to within rasterisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "scene_test_support.h"

namespace {

using Pixels = std::vector<std::uint8_t>;
using Map = std::function<void(double&, double&)>;

constexpr int kSize = SceneTest::kWindowSize;
constexpr double kCentre = kSize / 2.0;

Map rotation(double degrees) {
    const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    return [c, s](double& x, double& y) {
        const double rx = c * x - s * y;
        y = s * x + c * y;
        x = rx;
    };
}

// Reflection across the line through the centre in the direction `degrees`.
Map reflection(double degrees) {
    const double ux = std::cos(degrees * M_PI / 180.0), uy = std::sin(degrees * M_PI / 180.0);
    return [ux, uy](double& x, double& y) {
        const double along = x * ux + y * uy;
        x = 2.0 * along * ux - x;
        y = 2.0 * along * uy - y;
    };
}

// A 3 x 3 box blur, so that single pixels along rasterised edges weigh little.
Pixels blurred(const Pixels& rgb) {
    Pixels out(rgb.size(), 0);
    for (int y = 1; y + 1 < kSize; ++y) {
        for (int x = 1; x + 1 < kSize; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        sum += rgb[((y + dy) * kSize + x + dx) * 3 + c];
                    }
                }
                out[(y * kSize + x) * 3 + c] = static_cast<std::uint8_t>(sum / 9);
            }
        }
    }
    return out;
}

// Mean absolute difference per channel between the picture and its image under `map`, over the
// disc that the figure fills.
double meanDifference(const Pixels& rgb, const Map& map) {
    double total = 0.0;
    long samples = 0;
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            double x = px + 0.5 - kCentre, y = py + 0.5 - kCentre;
            if (std::hypot(x, y) > 0.45 * kSize) {
                continue;
            }
            map(x, y);
            const int qx = static_cast<int>(std::floor(x + kCentre)),
                      qy = static_cast<int>(std::floor(y + kCentre));
            for (int c = 0; c < 3; ++c) {
                total += std::abs(rgb[(py * kSize + px) * 3 + c] - rgb[(qy * kSize + qx) * 3 + c]);
            }
            samples += 3;
        }
    }
    return total / static_cast<double>(samples);
}

class FigureSymmetry : public SceneTest {};

}  // namespace

TEST_F(FigureSymmetry, TwelveWedgesRepeatEverySixtyDegreesAndMirrorAcrossTheWedgeSides) {
    Kaleidoscope scene(kSize, kSize);
    // At scene time 0 a few of the calendar's fields are too dark and sparse to compare.
    useFixedField(scene);
    scene.mirrored = true;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    scene.drawFigure(scene.wedges[1], fullFigurePass(scene.activeViewport, false));
    const Pixels rgb = gl->readRgb();
    const Pixels smooth = blurred(rgb);

    long lit = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 30;
    }
    ASSERT_GT(lit, kSize * kSize / 10) << "the figure should fill a good part of the window";

    // At scene time 0 the first wedge side points straight down; the sides follow every 30 degrees.
    const double rotated = meanDifference(smooth, rotation(60.0));
    const double mirroredDown = meanDifference(smooth, reflection(270.0));
    const double mirroredSide = meanDifference(smooth, reflection(300.0));
    // Neither a half-wedge turn nor a reflection across a wedge's middle maps the figure onto
    // itself: these show what a broken symmetry looks like in this measure.
    const double halfTurn = meanDifference(smooth, rotation(30.0));
    const double middle = meanDifference(smooth, reflection(285.0));
    RecordProperty("differences", testing::PrintToString(std::vector<double>{
                                      rotated, mirroredDown, mirroredSide, halfTurn, middle}));
    for (double symmetric : {rotated, mirroredDown, mirroredSide}) {
        EXPECT_LT(symmetric, 0.1 * std::min(halfTurn, middle));
    }
    if (HasFailure()) {
        writeRgbPng("figure_symmetry.png", rgb, kSize, kSize);
    }
}
