// Supersampled painting, Gaussian blur and 8-bit conversion for the mask generator.
#include "grey_image.h"

#include <algorithm>
#include <cmath>

// Paints shapes into a float picture, blurs such a picture and turns it into bytes. paintCell
// averages a regular grid of points per pixel, which smooths the edges. gaussianBlur runs one
// kernel along the rows and then down the columns, which equals a full two-dimensional blur at far
// less cost. Values stay floating-point until toSamples clamps and rounds them.
void paintCell(GreyImage& image, int left, int top, int size, ShapeFunction shape, int samples) {
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // The half step centres the points within their parts of the pixel: four
                    // samples lie at 0.125, 0.375, 0.625 and 0.875.
                    const float px = x + (sx + 0.5f) / samples;
                    const float py = y + (sy + 0.5f) / samples;
                    sum += shape((px - half) / half, (half - py) / half);
                }
            }
            image.at(left + x, top + y) = sum / (samples * samples);
        }
    }
}

namespace {

std::vector<float> gaussianKernel(float sigma) {
    // Weights beyond three sigma are negligible. A sigma of 2 gives radius 6 and 13 weights; sigma
    // must be above zero because it is divided by below.
    const int radius = static_cast<int>(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / (2.0f * sigma * sigma));
        sum += kernel[i + radius];
    }
    // The weights must sum to one, or the blur would brighten or darken even areas.
    for (float& weight : kernel) {
        weight /= sum;
    }
    return kernel;
}

}  // namespace

GreyImage gaussianBlur(const GreyImage& image, float sigma) {
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int radius = static_cast<int>(kernel.size() / 2);
    // A separate picture is needed because later pixels still read the unblurred neighbours.
    GreyImage across(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = x + i;
                // Skipped neighbours are not made up for by rescaling, so an evenly bright picture
                // fades towards its border.
                if (sx >= 0 && sx < image.width) {
                    sum += kernel[i + radius] * image.at(sx, y);
                }
            }
            across.at(x, y) = sum;
        }
    }
    GreyImage result(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i) {
                const int sy = y + i;
                if (sy >= 0 && sy < image.height) {
                    sum += kernel[i + radius] * across.at(x, sy);
                }
            }
            result.at(x, y) = sum;
        }
    }
    return result;
}

std::vector<std::uint8_t> toSamples(const GreyImage& image) {
    std::vector<std::uint8_t> samples(image.values.size());
    std::transform(image.values.begin(), image.values.end(), samples.begin(), [](float value) {
        // Clamping comes before the cast, since a value outside the byte range would wrap. An
        // opacity of 0.5 gives 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    });
    return samples;
}
