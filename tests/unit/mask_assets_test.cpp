// The two embedded mask pictures: the JPEG form the program is built around, and pictures that
// work as masks (every disc cell drawn and distinct, nothing showing along the edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/mask_decoder.h"
#include "unit/mask_fixtures.h"

namespace {

// Segments are counted rather than flagged, so that a repeated one shows. The frame fields
// describe the last baseline frame met.
struct StreamLayout {
    int startOfFrame0 = 0;  // baseline frames
    int otherFrames = 0;
    int precision = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    int sampling = 0;
    int quantisationTables = 0;
    int restartInterval = 0;
    int scans = 0;
    int restartMarkers = 0;
    bool jfif = false;
    bool endsWithEndOfImage = false;
};

// Walks the marker segments, and the entropy-coded data of each scan for its restart markers.
StreamLayout readLayout(const Bytes& b) {
    StreamLayout layout;
    // Steps over the two bytes of the start-of-image marker, which the caller has already checked.
    // The walk ends at the first position that does not hold a marker.
    std::size_t i = 2;
    while (i + 2 <= b.size() && b[i] == 0xFF) {
        const unsigned char marker = b[i + 1];
        if (marker == 0xD9) {
            // True only when the marker is the last two bytes, so data after the end of the image
            // makes it false.
            layout.endsWithEndOfImage = i + 2 == b.size();
            break;
        }
        if (i + 4 > b.size()) {
            break;
        }
        // The length is big-endian and counts its own two bytes but not the marker, which is why
        // the step to the next segment is 2 + length.
        const std::size_t length = static_cast<std::size_t>(b[i + 2] << 8 | b[i + 3]);
        const unsigned char* segment = &b[i + 4];
        // The explicit length of 5 keeps the closing zero byte in the comparison. Seven is those
        // five bytes plus the two of the length.
        if (marker == 0xE0 && length >= 7 && std::string(segment, segment + 5) == std::string("JFIF\0", 5)) {
            layout.jfif = true;
        } else if (marker == 0xC0) {
            ++layout.startOfFrame0;
            // A frame header holds the precision, two bytes each of height and width, and the
            // component count. Each component then has an id, its sampling and a table number, so
            // segment[7] is the first one's sampling.
            layout.precision = segment[0];
            layout.height = segment[1] << 8 | segment[2];
            layout.width = segment[3] << 8 | segment[4];
            layout.components = segment[5];
            layout.sampling = segment[7];
        } else if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // The three codes left out of the range do not start a frame; 0xC4, for one, defines
            // Huffman tables.
            ++layout.otherFrames;
        } else if (marker == 0xDB) {
            // An 8-bit table takes one byte for its number and 64 for its values. A length of 67
            // thus gives one table, and 132 gives two.
            layout.quantisationTables += static_cast<int>((length - 2) / 65);
        } else if (marker == 0xDD) {
            layout.restartInterval = segment[0] << 8 | segment[1];
        }
        i += 2 + length;
        if (marker == 0xDA) {
            ++layout.scans;
            // In scan data 0xFF 0x00 stands for a plain 0xFF byte, and 0xD0 to 0xD7 are restart
            // markers. Any other pair ends the scan, with i left on that marker for the outer
            // loop.
            while (i + 1 < b.size() && !(b[i] == 0xFF && b[i + 1] != 0x00 && (b[i + 1] & 0xF8) != 0xD0)) {
                if (b[i] == 0xFF && (b[i + 1] & 0xF8) == 0xD0) {
                    ++layout.restartMarkers;
                    ++i;
                }
                ++i;
            }
        }
    }
    return layout;
}

struct MaskCase {
    const char* resource;
    int width;
    int height;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.resource;
}

class EmbeddedMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(EmbeddedMaskTest, IsABaselineGreyJfifWithOneTableARestartPerMcuRowAndOneScan) {
    const MaskCase& c = GetParam();
    const Bytes bytes = embeddedBytes(c.resource);
    // Guards the two reads below, since an empty or tiny resource has no such bytes.
    ASSERT_GE(bytes.size(), 4u);
    ASSERT_EQ(bytes[0], 0xFF);
    ASSERT_EQ(bytes[1], 0xD8);
    const StreamLayout layout = readLayout(bytes);
    EXPECT_TRUE(layout.jfif);
    EXPECT_EQ(layout.startOfFrame0, 1);
    EXPECT_EQ(layout.otherFrames, 0);
    EXPECT_EQ(layout.precision, 8);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.components, 1);
    EXPECT_EQ(layout.sampling, 0x11);
    EXPECT_EQ(layout.quantisationTables, 1);
    // With one component an MCU is a block of 8 by 8 pixels, so 512 / 8 = 64 of them make one row.
    EXPECT_EQ(layout.restartInterval, c.width / 8);
    EXPECT_EQ(layout.scans, 1);
    // Markers stand between rows and not after the last one: 64 pixel rows give 8 - 1 = 7 markers,
    // and 32 give 3.
    EXPECT_EQ(layout.restartMarkers, c.height / 8 - 1);
    EXPECT_TRUE(layout.endsWithEndOfImage);
}

// Largest sample along the border of the w × h box at (left, top) of a 512-wide picture.
int borderMaximum(const unsigned char* pixels, int left, int top, int w, int h) {
    int maximum = 0;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x) {
            if (x == left || x == left + w - 1 || y == top || y == top + h - 1) {
                maximum = std::max(maximum, static_cast<int>(pixels[y * 512 + x]));
            }
        }
    }
    return maximum;
}

TEST_P(EmbeddedMaskTest, FadesToNothingAlongTheEdgesOfEveryCell) {
    const MaskCase& c = GetParam();
    const Bytes bytes = embeddedBytes(c.resource);
    MaskImage image;
    ASSERT_TRUE(decodeMaskBytes(image, bytes.data(), bytes.size()));
    // 512 / 64 gives 8 cells of 64 columns. The logo's 512 / 32 gives 16, which is not 8, so its
    // whole width is taken as one cell.
    const int cells = c.width / c.height;  // square disc cells, or the one logo strip
    const int cellWidth = cells == 8 ? c.height : c.width;
    for (int k = 0; k * cellWidth < c.width; ++k) {
        EXPECT_LE(borderMaximum(image.pixels, k * cellWidth, 0, cellWidth, c.height), 12) << "cell " << k;
    }
    // The pixels belong to the caller after a successful decode.
    releaseMaskPixels(image);
}

INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedMaskTest,
                         testing::Values(MaskCase{"JPEG_DISCS_MASK", 512, 64},
                                         MaskCase{"LOGO_MASK", 512, 32}),
                         [](const testing::TestParamInfo<MaskCase>& info) {
                             // Test names may hold only letters, digits and underscores, which the
                             // resource names satisfy.
                             return std::string(info.param.resource);
                         });

TEST(EmbeddedMasks, EveryDiscCellHoldsItsOwnSoftShape) {
    const Bytes bytes = embeddedBytes("JPEG_DISCS_MASK");
    MaskImage image;
    ASSERT_TRUE(decodeMaskBytes(image, bytes.data(), bytes.size()));
    auto sample = [&image](int cell, int x, int y) {
        // Cells lie side by side in rows of 512 bytes: cell 2, x 5, y 1 is byte 512 + 128 + 5 =
        // 645.
        return static_cast<int>(image.pixels[y * 512 + cell * 64 + x]);
    };
    for (int k = 0; k < 8; ++k) {
        long sum = 0;
        int peak = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                sum += sample(k, x, y);
                peak = std::max(peak, sample(k, x, y));
            }
        }
        const double mean = sum / (64.0 * 64.0);
        EXPECT_GE(peak, 200) << "cell " << k;
        EXPECT_GT(mean, 25.0) << "cell " << k;   // enough body to read when small
        EXPECT_LT(mean, 160.0) << "cell " << k;  // and shaped, not a filled square
        // Comparing only with earlier cells meets each of the 28 pairs once.
        for (int other = 0; other < k; ++other) {
            long difference = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    // Summed pixel by pixel, so two shapes of equal brightness still count as
                    // different when they cover different places.
                    difference += std::abs(sample(k, x, y) - sample(other, x, y));
                }
            }
            EXPECT_GT(difference / (64.0 * 64.0), 15.0) << "cells " << other << " and " << k;
        }
    }
    releaseMaskPixels(image);
}

TEST(EmbeddedMasks, LogoLettersRunAcrossTheWholeStrip) {
    const Bytes bytes = embeddedBytes("LOGO_MASK");
    MaskImage image;
    ASSERT_TRUE(decodeMaskBytes(image, bytes.data(), bytes.size()));
    // Every eighth of the strip holds part of a letter along the middle row band.
    for (int part = 0; part < 8; ++part) {
        int peak = 0;
        // Rows 10 to 21 are the middle twelve of the strip's 32, so a bright spot near the top or
        // bottom edge does not count as a letter.
        for (int y = 10; y < 22; ++y) {
            for (int x = part * 64; x < part * 64 + 64; ++x) {
                peak = std::max(peak, static_cast<int>(image.pixels[y * 512 + x]));
            }
        }
        EXPECT_GE(peak, 180) << "part " << part;
    }
    releaseMaskPixels(image);
}

}  // namespace
