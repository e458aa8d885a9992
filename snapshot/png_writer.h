// The snapshot's PNG encoding: an 8-bit RGB image with its title, author and description.
#pragma once

#include <cstdio>

// Writes the `width` x `height` RGB picture in `bottomUpRgb` (rows packed, bottom row first, as GL
// reads them) to `file` with `title` as its title; false on any libpng failure. The file stays
// open for the caller to close.
bool writeSnapshotPng(std::FILE* file, const char* title, int width, int height, unsigned char* bottomUpRgb);
