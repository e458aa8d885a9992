// Picture difference statistics from a histogram of the per-pixel differences.
#include "support/picture_difference.h"

#include <algorithm>
#include <cstdlib>

// Walks both pictures once, counting each pixel's largest channel difference in a histogram and
// summing the channel differences for the mean; the percentile is then read off the histogram
// without sorting. Empty pictures or unequal sizes get the worst values, so that withinLimits,
// which looks only at the mean and the percentile, turns them down.
PictureDifference comparePictures(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                  int width) {
    PictureDifference result;
    const std::size_t pixels = std::min(a.size(), b.size()) / 3;
    if (pixels == 0 || a.size() != b.size() || width <= 0) {
        // Pictures that cannot be compared are as far apart as pictures can be.
        result.meanPerChannel = 255.0;
        result.percentile995 = 255;
        result.largest = 255;
        return result;
    }
    std::int64_t histogram[256] = {};
    std::int64_t channelSum = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int pixel = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(a[p * 3 + c]) - static_cast<int>(b[p * 3 + c]));
            channelSum += d;
            pixel = std::max(pixel, d);
        }
        ++histogram[pixel];
        // Strictly greater: among equal differences the first in row order keeps the position, and
        // identical pictures leave it at 0, 0.
        if (pixel > result.largest) {
            result.largest = pixel;
            result.largestX = static_cast<int>(p % static_cast<std::size_t>(width));
            result.largestY = static_cast<int>(p / static_cast<std::size_t>(width));
        }
    }
    result.meanPerChannel = static_cast<double>(channelSum) / static_cast<double>(pixels * 3);
    // The smallest difference that at least 99.5% of the pixels do not exceed.
    const auto needed = static_cast<std::int64_t>(static_cast<double>(pixels) * 0.995 + 0.5);
    std::int64_t seen = 0;
    for (int d = 0; d < 256; ++d) {
        seen += histogram[d];
        // With 1000 pixels, 995 are needed: if 990 are identical and 10 differ by 40, the count
        // stands at 990 until d is 40, which becomes the percentile.
        if (seen >= needed) {
            result.percentile995 = d;
            break;
        }
    }
    return result;
}

bool withinLimits(const PictureDifference& difference) {
    return difference.meanPerChannel <= kMeanDifferenceLimit &&
           difference.percentile995 <= kPercentileDifferenceLimit;
}
