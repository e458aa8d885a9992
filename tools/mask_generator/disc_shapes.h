// The eight disc masks: soft shapes that stay readable when tinted, blended, spun and drawn small.
#pragma once

#include "grey_image.h"

constexpr int kDiscCellSize = 64;
constexpr int kDiscCellCount = 8;

// The 512 × 64 strip: cell k spans columns 64k to 64k + 63; every cell fades to zero at its edges.
GreyImage drawDiscMasks();
