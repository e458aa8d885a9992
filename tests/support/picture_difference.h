// How far one picture is from another of the same size, in the terms the faster drawing is held
// to: the mean difference per channel, and a high percentile of the per-pixel differences.
#pragma once

#include <cstdint>
#include <vector>

// A pixel's difference is the largest of its three channels' differences, in 1/255.
struct PictureDifference {
    double meanPerChannel = 0.0;
    int percentile995 = 0;
    int largest = 0;
    // Where the largest difference lies, in pixels from the lower-left corner.
    int largestX = 0;
    int largestY = 0;
};

// Limits the faster drawing keeps to against the straightforward one.
constexpr double kMeanDifferenceLimit = 1.0;
constexpr int kPercentileDifferenceLimit = 12;

// Both pictures are tightly packed RGB rows, bottom row first, `width` pixels wide.
PictureDifference comparePictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                  int width);

bool withinLimits(const PictureDifference& difference);
