// The project's generator must match the Windows runtime's, value for value.
#include "common/random.h"

#include <gtest/gtest.h>

TEST(Random, ReproducesTheWindowsRuntimeSequence) {
    seedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(nextRandom(), value);
    }
}

TEST(Random, UnitRandomStaysInsideItsRangeAndIndicesStayBelowN) {
    seedRandom(7);
    for (int i = 0; i < 100000; ++i) {
        const double u = unitRandom();
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        ASSERT_LT(static_cast<int>(u * 8), 8);
    }
}
