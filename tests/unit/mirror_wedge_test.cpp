// Wedge geometry: the eight configurations, the copy-count rule on interpolated angles, and the
// clip planes keeping exactly the wedge sector.
#include "scene/mirror_wedge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The angle is 360 / `wedges`. The other figures are rounded to three decimals, which is why they
// are compared within 1e-3.
struct Configuration {
    int wedges;
    float endX, endY, edgeLength, planeA, planeB;
};

const Configuration kConfigurations[] = {
    {10, 2.351f, -3.236f, 2.472f, -0.809f, -0.588f}, {12, 2.000f, -3.464f, 2.071f, -0.866f, -0.500f},
    {14, 1.736f, -3.604f, 1.780f, -0.901f, -0.434f}, {16, 1.531f, -3.696f, 1.561f, -0.924f, -0.383f},
    {18, 1.368f, -3.759f, 1.389f, -0.940f, -0.342f}, {20, 1.236f, -3.804f, 1.251f, -0.951f, -0.309f},
    {22, 1.127f, -3.838f, 1.139f, -0.959f, -0.282f}, {24, 1.035f, -3.864f, 1.044f, -0.966f, -0.259f},
};

// The z term is dropped because the test points all lie at z = 0. A positive result is on the side
// that the clip plane keeps.
double planeValue(const double plane[4], double x, double y) {
    return plane[0] * x + plane[1] * y + plane[3];
}

// Floats are compared exactly on purpose: the same angle through the same arithmetic must give
// identical values, so any difference comes from leftover state.
bool sameRecord(const MirrorWedge& a, const MirrorWedge& b) {
    bool same = a.angle == b.angle && a.wedgeCount == b.wedgeCount && a.edgeLength == b.edgeLength &&
                a.startCorner.x == b.startCorner.x && a.startCorner.y == b.startCorner.y &&
                a.startCorner.z == b.startCorner.z && a.endCorner.x == b.endCorner.x &&
                a.endCorner.y == b.endCorner.y && a.endCorner.z == b.endCorner.z;
    for (int i = 0; i < 4; ++i) {
        same = same && a.clipPlane0[i] == b.clipPlane0[i] && a.clipPlane1[i] == b.clipPlane1[i];
    }
    return same;
}

}  // namespace

TEST(MirrorWedge, TheEightConfigurationsMatchTheirTable) {
    for (const Configuration& c : kConfigurations) {
        SCOPED_TRACE(c.wedges);
        MirrorWedge wedge;
        wedge.build(static_cast<float>(360.0 / c.wedges));
        EXPECT_EQ(wedge.angle, static_cast<float>(360.0 / c.wedges));
        EXPECT_EQ(wedge.wedgeCount, c.wedges);
        // The first corner sits a hair left of straight down.
        EXPECT_LT(wedge.startCorner.x, -1.0e-5f);
        EXPECT_GT(wedge.startCorner.x, -2.0e-5f);
        EXPECT_FLOAT_EQ(wedge.startCorner.y, -4.0f);
        EXPECT_EQ(wedge.startCorner.z, 0.0f);
        EXPECT_NEAR(wedge.endCorner.x, c.endX, 1e-3);
        EXPECT_NEAR(wedge.endCorner.y, c.endY, 1e-3);
        EXPECT_EQ(wedge.endCorner.z, 0.0f);
        EXPECT_NEAR(wedge.edgeLength, c.edgeLength, 1e-3);
        // The edge is the chord between two corners on a circle of radius 4, so its length is 2 *
        // 4 * sin(angle / 2). For 36 degrees that is 8 * sin(18°) = 2.472.
        EXPECT_NEAR(wedge.edgeLength, 8.0 * std::sin(wedge.angle * M_PI / 360.0), 1e-5);
        // The first plane is x >= 0, everything to the right of the line straight down, and it is
        // the same for every angle.
        EXPECT_EQ(wedge.clipPlane0[0], 1.0);
        EXPECT_EQ(wedge.clipPlane0[1], 0.0);
        EXPECT_EQ(wedge.clipPlane0[2], 0.0);
        EXPECT_EQ(wedge.clipPlane0[3], 0.0);
        // The second plane's normal is perpendicular to the far side and points back into the
        // wedge. At 36 degrees that side runs along (0.588, -0.809) and the normal is (-0.809,
        // -0.588), so their dot product is 0.
        EXPECT_NEAR(wedge.clipPlane1[0], c.planeA, 1e-3);
        EXPECT_NEAR(wedge.clipPlane1[1], c.planeB, 1e-3);
        EXPECT_EQ(wedge.clipPlane1[2], 0.0);
        EXPECT_EQ(wedge.clipPlane1[3], 0.0);
    }
}

TEST(MirrorWedge, CopyCountAddsACopyOnlyForAShortfallAboveHalfADegree) {
    // The shortfall is what the whole copies leave of 360 degrees. At 35.9, ten cover 359 and the
    // missing degree brings an eleventh; at 35.99 only 0.1 is missing and ten remain. The last two
    // rows mark the limit: sixteen copies covering 359.5 leave exactly half a degree and add none,
    // while 359 leaves a whole one and adds a seventeenth.
    const struct {
        float angle;
        int copies;
    } cases[] = {
        {33.0f, 11}, {35.9f, 11}, {35.99f, 10},         {36.01f, 10},         {16.0f, 23},
        {15.5f, 24}, {25.0f, 15}, {359.5f / 16.0f, 16}, {359.0f / 16.0f, 17},
    };
    for (const auto& c : cases) {
        MirrorWedge wedge;
        wedge.build(c.angle);
        EXPECT_EQ(wedge.wedgeCount, c.copies) << c.angle;
    }
}

TEST(MirrorWedge, RebuildingOverwritesEveryFieldFromTheAngleAlone) {
    for (const Configuration& c : kConfigurations) {
        const float angle = static_cast<float>(360.0 / c.wedges);
        MirrorWedge fresh;
        fresh.build(angle);
        MirrorWedge reused;
        // An unrelated angle is built first, so a field that `build` failed to overwrite would
        // still hold its value for 33.3 degrees.
        reused.build(33.3f);
        reused.build(angle);
        EXPECT_TRUE(sameRecord(fresh, reused)) << c.wedges;
        // Building the same angle twice in a row must change nothing either, which would expose a
        // value that accumulates.
        reused.build(angle);
        EXPECT_TRUE(sameRecord(fresh, reused)) << c.wedges;
    }
}

TEST(MirrorWedge, ClipPlanesKeepExactlyTheWedgeSector) {
    // The set includes 33 degrees, which does not divide 360, because the sector must be right for
    // the angles between configurations too.
    for (float angle : {15.0f, 22.5f, 33.0f, 36.0f}) {
        SCOPED_TRACE(angle);
        MirrorWedge wedge;
        wedge.build(angle);
        // Directions run counter-clockwise from +x, so 270 is straight down. Both planes pass
        // through the origin, so the radius of 2 scales the result but never changes its sign.
        const auto at = [](double degrees) {
            const double r = degrees * M_PI / 180.0;
            return std::pair<double, double>{2.0 * std::cos(r), 2.0 * std::sin(r)};
        };
        // Directions inside the sector pass both planes, those just outside fail one of them.
        for (double inside : {270.5, 270.0 + angle / 2.0, 270.0 + angle - 0.5}) {
            const auto [x, y] = at(inside);
            EXPECT_GT(planeValue(wedge.clipPlane0, x, y), 0.0) << inside;
            EXPECT_GT(planeValue(wedge.clipPlane1, x, y), 0.0) << inside;
        }
        const auto [bx, by] = at(269.5);
        EXPECT_LT(planeValue(wedge.clipPlane0, bx, by), 0.0);
        const auto [ax, ay] = at(270.0 + angle + 0.5);
        EXPECT_LT(planeValue(wedge.clipPlane1, ax, ay), 0.0);
        // The opposite direction, outside the sector, fails too.
        const auto [ox, oy] = at(90.0 + angle / 2.0);
        // Either plane may be the one that rejects the point. For 36 degrees it lies at 108, where
        // x is about -0.62 and the first plane fails.
        EXPECT_TRUE(planeValue(wedge.clipPlane0, ox, oy) < 0.0 || planeValue(wedge.clipPlane1, ox, oy) < 0.0);
    }
}
