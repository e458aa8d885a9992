// The picture just drawn, read back from the GL context for the snapshots.
#pragma once

#include <cstdint>
#include <memory>

// The back buffer's `width` by `height` RGB pixels, bottom row first with packed rows; null for
// an empty size or when there is no memory for them. Needs the GL context that drew the frame,
// before its buffers are swapped.
std::unique_ptr<unsigned char[]> readBackBuffer(std::int32_t width, std::int32_t height);
