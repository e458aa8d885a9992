// The logo mask: the program's name in soft, widely spaced strokes with a faint glow.
#pragma once

#include "grey_image.h"

// A 512 × 32 strip with `text` (upper-case letters) spread across it, zero along every edge.
GreyImage drawLogoMask(const char* text);
