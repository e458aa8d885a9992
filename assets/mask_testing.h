// Test seams of the mask decoder: make pixel buffers fail to allocate as when memory runs out.
// Only tests include this; the program never calls it.
#pragma once

#include <cstddef>

// From now on, a pixel buffer of more than `bytes` bytes cannot be allocated.
void limitMaskPixelBuffersForTesting(std::size_t bytes);

// Back to the state of a fresh process: no limit.
void resetAssetState();
