// The field's parameter drift: path starts, path lengths, held parameters, the halves that size
// and spin move to, and the uniform/varied alternation. A field without a scene needs no GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "common/random.h"
#include "discs/disc_field.h"
#include "discs/disc_state.h"

namespace {

using Parameters = std::array<float, kDriftParameters>;

// Lists the drifting parameters in the order in which driftStart and driftDelta index them, so
// that k means the same parameter in a snapshot and in a path. With two entries swapped, the path
// tests would compare unrelated values.
Parameters parametersOf(const DiscField& field) {
    return {field.drift.sizeSpread, field.drift.spinSpread, field.drift.hueCenter, field.drift.hueSpread,
            field.drift.satCenter,  field.drift.satSpread,  field.drift.valCenter, field.drift.valSpread};
}

}  // namespace

// Draws nine values itself, seeds again with the same number and builds a field, so u[k] is the
// value the constructor must have used for its draw k. A constructor that drew in another order
// would give different parameters.
TEST(DiscDrift, ConstructionDrawsTheInitialValuesInOrderAndSetsTheCurrentField) {
    seedRandom(99);
    double u[9];
    for (double& value : u) {
        value = unitRandom();
    }
    seedRandom(99);
    DiscField field(nullptr);
    EXPECT_EQ(currentField, &field);
    // A draw between 0 and 1 is scaled to the parameter's own range: 0.001 to 0.25 here, and 0.5
    // to 1 for satCenter, where a draw of 0.5 gives 0.75.
    EXPECT_FLOAT_EQ(field.drift.sizeSpread, static_cast<float>(u[0] * 0.249 + 0.001));
    EXPECT_FLOAT_EQ(field.drift.spinSpread, static_cast<float>(u[1] * 3200));
    EXPECT_FLOAT_EQ(field.drift.hueCenter, static_cast<float>(u[2]));
    EXPECT_FLOAT_EQ(field.drift.hueSpread, static_cast<float>(u[3]));
    EXPECT_FLOAT_EQ(field.drift.satCenter, static_cast<float>((u[4] + 1) * 0.5));
    EXPECT_FLOAT_EQ(field.drift.satSpread, static_cast<float>(u[5] * 0.5));
    EXPECT_FLOAT_EQ(field.drift.valCenter, static_cast<float>(u[6]));
    EXPECT_FLOAT_EQ(field.drift.valSpread, static_cast<float>(u[7]));
    // The cast truncates, so a ninth draw below one half means uniform: 0.3 gives 0 and true, 0.7
    // gives 1 and false.
    EXPECT_EQ(field.drift.uniform, static_cast<int>(u[8] * 2) == 0);
    EXPECT_EQ(field.discs, nullptr);
    EXPECT_EQ(field.masks, nullptr);
    EXPECT_FALSE(field.drift.mixedImages);
    EXPECT_EQ(field.drift.fieldImage, 0);
    EXPECT_EQ(field.imageCount, 8);
    // Count and length start out equal, which is the state in which a tick starts a new path
    // instead of taking a step.
    EXPECT_EQ(field.drift.driftCount, 0);
    EXPECT_EQ(field.drift.driftLength, 0);
}

TEST(DiscDrift, DestroyingTheCurrentFieldClearsTheCurrentFieldOnly) {
    auto first = std::make_unique<DiscField>(nullptr);
    auto second = std::make_unique<DiscField>(nullptr);
    // Building the second field made it the current one, so destroying the first must leave the
    // pointer alone.
    first.reset();
    EXPECT_EQ(currentField, second.get());
    second.reset();
    EXPECT_EQ(currentField, nullptr);
}

// The first tick only sets up a path: the values it finds become the starts, and no step is taken
// yet. That is why the snapshots must match exactly, not just nearly.
TEST(DiscDrift, FirstTickStartsAPathAndLeavesEveryParameterWhereItWas) {
    for (unsigned int seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        DiscField field(nullptr);
        const Parameters before = parametersOf(field);
        const bool uniformBefore = field.drift.uniform;
        field.tick();
        EXPECT_EQ(parametersOf(field), before) << "seed " << seed;
        EXPECT_EQ(field.drift.driftCount, 0);
        // These bounds are the lengths that newTargets gives for 1 and 21, the last two cases of
        // DiscDriftPath.
        EXPECT_GE(field.drift.driftLength, 5);
        EXPECT_LE(field.drift.driftLength, 105);
        EXPECT_NE(field.drift.uniform, uniformBefore);
    }
}

struct PathCase {
    float x;
    int length;
};

// GoogleTest finds this overload through the namespace of PathCase, so the two have to stay in the
// same one. Without it a failing case is shown as raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) {
    *out << "x " << c.x << " gives " << c.length << " steps";
}

class DiscDriftPath : public testing::TestWithParam<PathCase> {};

// A path of length n takes n ticks to reach its targets, with driftCount running from 1 to n. The
// tick after that moves nothing: it sets the count back to 0 and begins the next path where this
// one ended.
TEST_P(DiscDriftPath, RunsItsStepsReachesItsTargetsAndThenStartsTheNext) {
    seedRandom(7);
    DiscField field(nullptr);
    field.newTargets(GetParam().x);
    ASSERT_EQ(field.drift.driftLength, GetParam().length);
    Parameters target;
    for (int k = 0; k < kDriftParameters; ++k) {
        // Taken before the first tick, because the tick that starts the next path overwrites both
        // arrays.
        target[k] = field.drift.driftStart[k] + field.drift.driftDelta[k];
    }
    for (int step = 1; step <= GetParam().length; ++step) {
        field.tick();
        ASSERT_EQ(field.drift.driftCount, step);
    }
    const Parameters reached = parametersOf(field);
    for (int k = 0; k < kDriftParameters; ++k) {
        // The tolerance is relative because the parameters differ so much in scale: a spin of 3000
        // may be off by 0.003, a hue of 0.5 by only 0.0000005.
        EXPECT_NEAR(reached[k], target[k], std::fabs(target[k]) * 1e-6f) << "parameter " << k;
    }
    field.tick();
    EXPECT_EQ(field.drift.driftCount, 0);
    EXPECT_EQ(parametersOf(field), reached);
}

// The lengths fit five steps per unit of x with the fraction cut off: 0.5 gives 2.5 and so 2, and
// 21 gives 105.
INSTANTIATE_TEST_SUITE_P(ReseedAndTickExtremes, DiscDriftPath,
                         testing::Values(PathCase{0.5f, 2}, PathCase{1.0f, 5}, PathCase{21.0f, 105}));

TEST(DiscDrift, EachParameterChangesOnlyWhenItsDrawIsBelowOneHalfAndHoldsOtherwise) {
    // The expected target of each parameter from its draw, given its start value.
    const std::function<float(double, float)> expectedTarget[kDriftParameters] = {
        [](double u, float start) {
            // The range 0.001 to 0.25 is split at 0.1255, and the target lies in the half that the
            // start is not in. A start of 0.1 with a draw of 0.5 gives 0.06225 + 0.001 + 0.1245 =
            // 0.18775. A start at the middle goes down, whereas a spin at its middle goes up.
            return static_cast<float>(u * 0.1245 + 0.001 + (start < 0.1255 ? 0.1245 : 0));
        },
        [](double u, float start) { return static_cast<float>(u * 1600 + (start <= 1600 ? 1600 : 0)); },
        [](double u, float) { return static_cast<float>(u); },
        [](double u, float) { return static_cast<float>(u); },
        [](double u, float) { return static_cast<float>((u + 1) * 0.5); },
        [](double u, float) { return static_cast<float>(u * 0.5); },
        [](double u, float) { return static_cast<float>(u); },
        [](double u, float) { return static_cast<float>(u); },
    };
    int held = 0;
    int moved = 0;
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        DiscField field(nullptr);
        const Parameters start = parametersOf(field);
        // Seeded after construction, so that the draws of newTargets begin at a known point. The
        // same seed below replays them.
        seedRandom(seed);
        field.newTargets(2.0f);

        seedRandom(seed);
        // The image takes the first draw of a path, so this check also moves the replay on to the
        // first parameter.
        EXPECT_EQ(field.drift.fieldImage, static_cast<int>(unitRandom() * 8));
        for (int k = 0; k < kDriftParameters; ++k) {
            ASSERT_EQ(field.drift.driftStart[k], start[k]);
            // One draw decides whether the parameter moves, and only a moving one takes a second
            // draw for its target. A path start therefore uses 9 to 17 values, and a replay that
            // drew the target for a held parameter would be out of step for the rest.
            if (unitRandom() < 0.5) {
                // Start plus delta may round one float step away from the target itself.
                EXPECT_NEAR(field.drift.driftStart[k] + field.drift.driftDelta[k],
                            expectedTarget[k](unitRandom(), start[k]), 1e-6f * std::max(1.0f, start[k]))
                    << "seed " << seed << " parameter " << k;
                ++moved;
            } else {
                EXPECT_EQ(field.drift.driftDelta[k], 0.0f) << "seed " << seed << " parameter " << k;
                ++held;
            }
        }

        // Held parameters keep their exact value for the whole path.
        for (int step = 0; step < field.drift.driftLength; ++step) {
            // The loop stops at the last step of the path. One more tick would start another path
            // and replace the deltas tested here.
            field.tick();
            const Parameters now = parametersOf(field);
            for (int k = 0; k < kDriftParameters; ++k) {
                if (field.drift.driftDelta[k] == 0.0f) {
                    ASSERT_EQ(now[k], start[k]) << "seed " << seed << " parameter " << k;
                }
            }
        }
    }
    // 40 seeds with 8 parameters make 320 decisions, about 160 each way, so both branches above
    // are known to have been exercised.
    EXPECT_GT(held, 100);
    EXPECT_GT(moved, 100);
}

struct HalfCase {
    const char* name;
    // The member to set and its index in driftStart and driftDelta have to name the same
    // parameter. The bounds below are inclusive.
    float FieldDrift::*parameter;
    int index;
    float start;
    float low;
    float high;
};

void PrintTo(const HalfCase& c, std::ostream* out) {
    *out << c.name;
}

class DiscDriftHalf : public testing::TestWithParam<HalfCase> {};

TEST_P(DiscDriftHalf, SizeAndSpinTargetsLandInTheOtherHalfOfTheirRange) {
    const HalfCase& c = GetParam();
    int moved = 0;
    for (unsigned int seed = 1; seed <= 300; ++seed) {
        DiscField field(nullptr);
        // Has to come before newTargets, which takes the current value as the start of the path
        // and picks the half from it.
        field.drift.*c.parameter = c.start;
        seedRandom(seed);
        field.newTargets(1.0f);
        // A zero delta marks a held parameter, which has no new target to check.
        if (field.drift.driftDelta[c.index] == 0.0f) {
            continue;
        }
        ++moved;
        const float target = field.drift.driftStart[c.index] + field.drift.driftDelta[c.index];
        ASSERT_GE(target, c.low) << "seed " << seed;
        ASSERT_LE(target, c.high) << "seed " << seed;
    }
    EXPECT_GT(moved, 100);
}

// The starts sit at or one float step above the middle, where a wrong comparison would choose the
// wrong half: 1600 itself moves up, the next float after it moves down.
INSTANTIATE_TEST_SUITE_P(
    Halves, DiscDriftHalf,
    testing::Values(HalfCase{"SmallSize", &FieldDrift::sizeSpread, 0, 0.1f, 0.1255f, 0.25f},
                    HalfCase{"LargeSize", &FieldDrift::sizeSpread, 0, 0.2f, 0.001f, 0.1255f},
                    HalfCase{"SizeJustAboveTheMiddle", &FieldDrift::sizeSpread, 0,
                             std::nextafter(0.1255f, 1.0f), 0.001f, 0.1255f},
                    HalfCase{"SpinAtTheMiddle", &FieldDrift::spinSpread, 1, 1600.0f, 1600.0f, 3200.0f},
                    HalfCase{"SpinJustAbove", &FieldDrift::spinSpread, 1, std::nextafter(1600.0f, 2000.0f),
                             0.0f, 1600.0f}),
    [](const testing::TestParamInfo<HalfCase>& info) { return std::string(info.param.name); });

TEST(DiscDrift, UniformAlternatesAtEveryPathStart) {
    seedRandom(3);
    DiscField field(nullptr);
    const bool initial = field.drift.uniform;
    field.newTargets(0.5f);
    EXPECT_NE(field.drift.uniform, initial);
    field.newTargets(0.5f);
    EXPECT_EQ(field.drift.uniform, initial);

    // A path that a tick starts flips it too.
    const int length = field.drift.driftLength;
    // Runs one tick more than the path has steps. For a length of 2, the third tick starts the
    // next path and flips the flag once.
    for (int step = 0; step <= length; ++step) {
        field.tick();
    }
    EXPECT_EQ(field.drift.driftCount, 0);
    EXPECT_NE(field.drift.uniform, initial);
}
