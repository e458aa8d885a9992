// Where each cell of a mask shows anything: an octagon around the texels that the mask's
// mipmapped, linearly filtered texture can sample as visible, so that a disc need only cover it.
#pragma once

#include <cstdint>
#include <vector>

// Corners of a cell's octagon, counter-clockwise, as fractions of the cell: `a` along its rows
// from the left edge, `b` up from the bottom row. Corners may coincide.
struct CellOutline {
    float a[8];
    float b[8];
    bool empty;
};

// The cell's octagons for mip levels 0 to 6, enough for the 64-texel cells: from level 6 on a
// texel spans a whole cell's height.
constexpr int kOutlineLevels = 7;
// Texels of this alpha or less count as clear: laid over the picture through a disc's colour,
// they change a channel by at most this many of 255 levels.
constexpr int kClearAlpha = 2;

// Outlines of every `cellSize`-square cell of a `width` x `height` alpha image (rows top first),
// cell by cell, each with kOutlineLevels levels. The texture repeats, so a cell's edge samples the
// texels beyond it; a cell's octagon at level L covers every point where a bilinear sample of that
// level or a lower one reads a texel with visible alpha.
std::vector<CellOutline> outlineCells(const unsigned char* alpha, int width, int height, int cellSize);
