// The octagon of a cell is the tightest one whose sides run along the rows, the columns and the
// two diagonals. At mip level L a texel is a block of 2^L texels of the image, visible when any of
// them is (the block's average can only be smaller); a bilinear sample reads a texel from half a
// block beyond the block on every side, so each visible block stands for that larger square.
// Lower levels' visible squares lie inside the ones of their block at level L.
#include "assets/mask_outline.h"

#include <algorithm>
#include <limits>

namespace {

struct Extremes {
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    float minSum = std::numeric_limits<float>::max();
    float maxSum = std::numeric_limits<float>::lowest();
    float minDiff = std::numeric_limits<float>::max();
    float maxDiff = std::numeric_limits<float>::lowest();
    bool any = false;

    void add(float x, float y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        minSum = std::min(minSum, x + y);
        maxSum = std::max(maxSum, x + y);
        minDiff = std::min(minDiff, x - y);
        maxDiff = std::max(maxDiff, x - y);
        any = true;
    }
};

int wrapped(int index, int count) {
    const int r = index % count;
    return r < 0 ? r + count : r;
}

bool blockVisible(const unsigned char* alpha, int width, int column, int row, int block) {
    for (int y = row * block; y < (row + 1) * block; ++y) {
        for (int x = column * block; x < (column + 1) * block; ++x) {
            if (alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] > kClearAlpha) {
                return true;
            }
        }
    }
    return false;
}

CellOutline octagon(const Extremes& e, float cellSize) {
    CellOutline outline{};
    if (!e.any) {
        outline.empty = true;
        return outline;
    }
    const float x[8] = {e.minSum - e.minY, e.maxDiff + e.minY, e.maxX, e.maxX,
                        e.maxSum - e.maxY, e.minDiff + e.maxY, e.minX, e.minX};
    const float y[8] = {e.minY, e.minY, e.maxX - e.maxDiff, e.maxSum - e.maxX,
                        e.maxY, e.maxY, e.minX - e.minDiff, e.minSum - e.minX};
    for (int k = 0; k < 8; ++k) {
        outline.a[k] = x[k] / cellSize;
        outline.b[k] = y[k] / cellSize;
    }
    return outline;
}

// The cell's extremes at one level, in texels from its lower-left corner, y up.
Extremes cellExtremes(const unsigned char* alpha, int width, int height, int cellSize, int cell, int level) {
    const int block = 1 << level;
    const int columns = width / block;
    const int rows = height / block;
    const float half = static_cast<float>(block) * 0.5f;
    const float size = static_cast<float>(cellSize);
    const int left = cell * cellSize;
    Extremes e;
    // Blocks from two before the cell to one past it reach into it; beyond the image's edges the
    // texture repeats.
    for (int row = -2; row * block < cellSize + block; ++row) {
        for (int column = left / block - 2; column * block < left + cellSize + block; ++column) {
            if (!blockVisible(alpha, width, wrapped(column, columns), wrapped(row, rows), block)) {
                continue;
            }
            const float x0 = std::max(0.0f, static_cast<float>(column * block - left) - half);
            const float x1 = std::min(size, static_cast<float>((column + 1) * block - left) + half);
            // Image rows run down from the cell's top.
            const float top = static_cast<float>(row * block) - half;
            const float bottom = static_cast<float>((row + 1) * block) + half;
            const float y0 = std::max(0.0f, size - bottom);
            const float y1 = std::min(size, size - top);
            if (x0 >= x1 || y0 >= y1) {
                continue;
            }
            e.add(x0, y0);
            e.add(x1, y0);
            e.add(x1, y1);
            e.add(x0, y1);
        }
    }
    return e;
}

}  // namespace

std::vector<CellOutline> outlineCells(const unsigned char* alpha, int width, int height, int cellSize) {
    std::vector<CellOutline> outlines;
    if (alpha == nullptr || cellSize <= 0 || width % cellSize != 0 || height != cellSize ||
        (cellSize >> (kOutlineLevels - 1)) < 1) {
        return outlines;
    }
    const int cells = width / cellSize;
    outlines.reserve(static_cast<std::size_t>(cells) * kOutlineLevels);
    for (int cell = 0; cell < cells; ++cell) {
        for (int level = 0; level < kOutlineLevels; ++level) {
            outlines.push_back(octagon(cellExtremes(alpha, width, height, cellSize, cell, level),
                                       static_cast<float>(cellSize)));
        }
    }
    return outlines;
}
