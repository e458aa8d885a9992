// Writes a greyscale mask as a baseline JFIF JPEG in the form the program embeds: 8-bit, one
// component, one quantisation table, a restart marker after every MCU row, a single scan.
#pragma once

#include <cstdint>
#include <vector>

struct MaskJpegText {
    const char* title;        // goes into the XMP packet (APP1)
    const char* description;  // goes into the XMP packet and the IPTC caption (APP13)
};

bool writeMaskJpeg(const char* path, const std::vector<std::uint8_t>& samples, int width, int height,
                   const MaskJpegText& text, int quality);
