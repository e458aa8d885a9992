// The glow's layers are magnified copies of one small picture, so their sum is as smooth and is
// summed at the copy's size. Summing it here rather than in GL's framebuffer saves reading the
// framebuffer back once a frame: on a software rasteriser each such read makes every one of its
// threads finish all it was given, which costs far more than the sum.
//
// Each layer is what GL draws for a square quad over the sum's texels, textured from s to 1 - s:
// a texel's centre samples the copy at s + (i + 0.5) / size * (1 - 2 s), and its strength is the
// colour's alpha in 8 bits, by which the blending scales the filtered texel, also in 8 bits.
#include "scene/glow_sum.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "scene/glow.h"

namespace {

constexpr int kSize = kGlowTextureSize;
constexpr std::size_t kTexels = static_cast<std::size_t>(kSize) * kSize;

// The two texels a sample filters between along one direction, and the second one's weight.
struct Taps {
    std::array<int, kSize> first;
    std::array<int, kSize> second;
    std::array<float, kSize> weight;
};

void layerTaps(float s, Taps* taps) {
    for (int i = 0; i < kSize; ++i) {
        const double coordinate = s + (i + 0.5) / kSize * (1.0 - 2.0 * s);
        const double texel = coordinate * kSize - 0.5;
        const double below = std::floor(texel);
        const int first = static_cast<int>(below);
        taps->first[i] = (first % kSize + kSize) % kSize;
        taps->second[i] = ((first + 1) % kSize + kSize) % kSize;
        taps->weight[i] = static_cast<float>(texel - below);
    }
}

}  // namespace

void sumGlowLayersOf(const unsigned char* copy, int layers, float step, unsigned char* sum) {
    std::array<int, kTexels> total{};
    Taps taps;
    float s = 0.0f;
    float alpha = 0.075f;
    const float alphaStep = 0.075f / static_cast<float>(layers);
    for (int layer = 0; layer < layers; ++layer) {
        const int strength = static_cast<int>(std::lround(alpha * 255.0f));
        layerTaps(s, &taps);
        for (int y = 0; y < kSize; ++y) {
            const unsigned char* lower = copy + static_cast<std::ptrdiff_t>(taps.first[y]) * kSize;
            const unsigned char* upper = copy + static_cast<std::ptrdiff_t>(taps.second[y]) * kSize;
            const float up = taps.weight[y];
            int* row = total.data() + static_cast<std::ptrdiff_t>(y) * kSize;
            for (int x = 0; x < kSize; ++x) {
                const int left = taps.first[x];
                const int right = taps.second[x];
                const float across = taps.weight[x];
                const float below =
                    static_cast<float>(lower[left]) + static_cast<float>(lower[right] - lower[left]) * across;
                const float above =
                    static_cast<float>(upper[left]) + static_cast<float>(upper[right] - upper[left]) * across;
                const int texel = static_cast<int>(std::lrintf(below + (above - below) * up));
                row[x] += (texel * strength + 127) / 255;
            }
        }
        s += step;
        alpha -= alphaStep;
    }
    for (std::size_t i = 0; i < kTexels; ++i) {
        sum[i] = static_cast<unsigned char>(total[i] < 255 ? total[i] : 255);
    }
}
