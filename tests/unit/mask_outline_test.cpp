// The cells' octagons: they must hold every point a filtered sample of their level can find a
// visible texel from, including texels of the neighbouring cell, and leave the clear rest out.
#include "assets/mask_outline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kCell = 64;

// True when the point (a, b), in fractions of the cell, lies inside the counter-clockwise octagon.
bool inside(const CellOutline& outline, float a, float b) {
    for (int k = 0; k < 8; ++k) {
        const int n = (k + 1) % 8;
        const float ex = outline.a[n] - outline.a[k];
        const float ey = outline.b[n] - outline.b[k];
        if (ex * (b - outline.b[k]) - ey * (a - outline.a[k]) < -1e-6f) {
            return false;
        }
    }
    return true;
}

// A point of the image, in texels from the left and down from the top row, as cell fractions.
bool insideAt(const CellOutline& outline, float column, float row) {
    return inside(outline, column / kCell, (kCell - row) / kCell);
}

}  // namespace

TEST(MaskOutline, CoversWhatEachLevelSamplesAndNoMore) {
    // Two cells; the first shows one texel at column 10, row 20, and one just clear beside it.
    std::vector<unsigned char> alpha(static_cast<std::size_t>(2 * kCell * kCell), 0);
    alpha[20 * 2 * kCell + 10] = 200;
    alpha[40 * 2 * kCell + 40] = kClearAlpha;
    const std::vector<CellOutline> outlines = outlineCells(alpha.data(), 2 * kCell, kCell, kCell);
    ASSERT_EQ(outlines.size(), 2u * kOutlineLevels);

    const CellOutline& exact = outlines[0];
    ASSERT_FALSE(exact.empty);
    // Bilinear samples read the texel from half a texel beyond it.
    EXPECT_TRUE(insideAt(exact, 9.55f, 19.55f));
    EXPECT_TRUE(insideAt(exact, 11.45f, 21.45f));
    EXPECT_FALSE(insideAt(exact, 12.0f, 20.5f));
    EXPECT_FALSE(insideAt(exact, 40.5f, 40.5f));
    EXPECT_TRUE(outlines[kOutlineLevels].empty) << "the second cell is clear at level 0";

    // Level 3: the texel's 8-texel block, and half a block more on every side.
    const CellOutline& level3 = outlines[3];
    EXPECT_TRUE(insideAt(level3, 4.05f, 12.05f));
    EXPECT_TRUE(insideAt(level3, 19.95f, 27.95f));
    EXPECT_FALSE(insideAt(level3, 21.0f, 20.0f));

    // Level 5: 32-texel blocks, read from 16 texels beyond them. The texture repeats, so the
    // second cell's right edge samples the first cell's block as the next one along.
    const CellOutline& nextCell = outlines[kOutlineLevels + 5];
    ASSERT_FALSE(nextCell.empty);
    EXPECT_TRUE(inside(nextCell, 0.76f, 0.01f));
    EXPECT_TRUE(inside(nextCell, 0.99f, 0.99f));
    EXPECT_FALSE(inside(nextCell, 0.7f, 0.5f));
}

TEST(MaskOutline, RejectsImagesThatAreNotARowOfCells) {
    const std::vector<unsigned char> alpha(static_cast<std::size_t>(100 * kCell), 255);
    EXPECT_TRUE(outlineCells(alpha.data(), 100, kCell, kCell).empty());
    EXPECT_TRUE(outlineCells(nullptr, 2 * kCell, kCell, kCell).empty());
}
