// The embedded greyscale JPEG masks, decoded from the program's resources into mipmapped
// alpha textures of the GL context that is current at the load.
#pragma once

#include <cstdint>

struct MaskImage {
    unsigned char* pixels = nullptr;  // decoded rows, top row first; only between decode and upload
    std::int32_t bitsPerPixel = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t textureName = 0;
};

struct MaskSet {
    MaskImage discMask;
    MaskImage logoMask;
};

// Decodes the RCDATA resource `resourceName` into `image` and uploads it as a texture.
// False on any failure; the pixel buffer never outlives the call.
bool loadMaskImage(MaskImage& image, const char* resourceName);

// Makes the texture from `pixels`, stores its name and releases `pixels`.
bool uploadMaskTexture(MaskImage& image);

// Deletes the texture, if there is one, in the GL context that made it, which must be current.
void deleteMaskTexture(MaskImage& image);
