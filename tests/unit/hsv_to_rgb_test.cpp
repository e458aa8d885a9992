// Hue, saturation and value to the colour a disc is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "discs/disc.h"

namespace {

struct HsvCase {
    float h, s, v;
    Rgb expected;
};

void PrintTo(const HsvCase& c, std::ostream* out) {
    *out << "hsv " << c.h << "," << c.s << "," << c.v;
}

class HsvToRgb : public testing::TestWithParam<HsvCase> {};

TEST_P(HsvToRgb, GivesTheExpectedColour) {
    const HsvCase& c = GetParam();
    const Rgb rgb = hsvToRgb(c.h, c.s, c.v);
    EXPECT_NEAR(rgb.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(rgb.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(rgb.b, c.expected.b, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, HsvToRgb,
    testing::Values(HsvCase{0.25f, 1, 1, {0.5f, 1, 0}}, HsvCase{0.75f, 0.5f, 0.8f, {0.6f, 0.4f, 0.8f}},
                    // A full turn is red again, as hue 0 is.
                    HsvCase{1, 1, 1, {1, 0, 0}}, HsvCase{0, 1, 1, {1, 0, 0}},
                    // No saturation is grey whatever the hue.
                    HsvCase{0, 0, 0.3f, {0.3f, 0.3f, 0.3f}}, HsvCase{0.6f, 0, 0.3f, {0.3f, 0.3f, 0.3f}},
                    HsvCase{1, 0, 0.3f, {0.3f, 0.3f, 0.3f}},
                    // One case per sixth of the circle.
                    HsvCase{1.0f / 12, 1, 1, {1, 0.5f, 0}}, HsvCase{5.0f / 12, 1, 1, {0, 1, 0.5f}},
                    HsvCase{7.0f / 12, 1, 1, {0, 0.5f, 1}}, HsvCase{11.0f / 12, 1, 1, {1, 0, 0.5f}}));

TEST(HsvToRgbRange, EveryInputInTheUnitCubeGivesChannelsInTheUnitRange) {
    for (int hi = 0; hi <= 360; ++hi) {
        for (float s : {0.0f, 0.25f, 0.5f, 1.0f}) {
            for (float v : {0.0f, 0.5f, 1.0f}) {
                const float h = static_cast<float>(hi) / 360.0f;
                const Rgb rgb = hsvToRgb(h, s, v);
                for (float channel : {rgb.r, rgb.g, rgb.b}) {
                    ASSERT_GE(channel, 0.0f) << h << " " << s << " " << v;
                    ASSERT_LE(channel, v) << h << " " << s << " " << v;
                }
                // The brightest channel is the value itself.
                ASSERT_FLOAT_EQ(std::max({rgb.r, rgb.g, rgb.b}), v);
            }
        }
    }
}

}  // namespace
