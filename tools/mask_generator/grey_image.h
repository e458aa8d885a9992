// A greyscale picture of floating-point opacities in [0, 1], with the few operations the mask
// generator needs: supersampled painting, blurring and conversion to 8-bit samples.
#pragma once

#include <cstdint>
#include <vector>

struct GreyImage {
    GreyImage(int width, int height) : width(width), height(height), values(width * height, 0.0f) {}

    float& at(int x, int y) { return values[y * width + x]; }
    float at(int x, int y) const { return values[y * width + x]; }

    int width;
    int height;
    std::vector<float> values;
};

// An opacity for a point of a cell, in that cell's own coordinates.
using ShapeFunction = float (*)(float u, float v);

// Paints `shape` into the square cell at (left, top) of `size` pixels, averaging `samples` ×
// `samples` points per pixel. The cell's coordinates run from -1 to 1, v upwards.
void paintCell(GreyImage& image, int left, int top, int size, ShapeFunction shape, int samples);

// A separable Gaussian blur; samples beyond the border count as zero.
GreyImage gaussianBlur(const GreyImage& image, float sigma);

// Rounds every value to an 8-bit sample, clamped to [0, 255].
std::vector<std::uint8_t> toSamples(const GreyImage& image);
