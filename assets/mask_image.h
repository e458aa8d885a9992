// The embedded greyscale JPEG masks, decoded from the program's resources into mipmapped
// alpha textures of the GL context that is current at the load.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/mask_outline.h"

struct MaskImage {
    unsigned char* pixels = nullptr;  // decoded rows, top row first; only between decode and upload
    std::int32_t bitsPerPixel = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t textureName = 0;
    // Per cell, kOutlineLevels octagons around what the texture shows; empty when not asked for.
    std::vector<CellOutline> cellOutlines;
};

struct MaskSet {
    MaskImage discMask;
    MaskImage logoMask;
};

// Decodes the RCDATA resource `resourceName` into `image` and uploads it as a texture; with a
// `cellSize`, an alpha mask also keeps the outlines of its cells of that size.
// False on any failure; the pixel buffer never outlives the call.
bool loadMaskImage(MaskImage& image, const char* resourceName, std::int32_t cellSize = 0);

// Makes the texture from `pixels`, stores its name and releases `pixels`.
bool uploadMaskTexture(MaskImage& image);

// Deletes the texture, if there is one, in the GL context that made it, which must be current.
void deleteMaskTexture(MaskImage& image);
