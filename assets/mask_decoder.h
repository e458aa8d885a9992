// Decoding a JPEG held in memory into a MaskImage's pixel buffer. Library errors return to a
// recovery point, and every exit releases the decompressor, the resource block and, on failure,
// the pixel buffer.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

#include "assets/mask_image.h"
#include "assets/memory_source.h"

// The library's error manager immediately followed by the recovery point. The decompressor's
// `err` points at `pub`, so the error exit reaches the recovery point from that pointer alone.
struct MaskErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

// Reports the error through the library's output_message, then returns to the recovery point.
[[noreturn]] void maskErrorExit(j_common_ptr cinfo);

// Finds the bytes of one decode; false when there are none. `source` belongs to the finder.
using MaskBytesFinder = bool (*)(const void* source, ResourceBlock* found);

// Decodes the bytes that `findBytes` finds into `image`: bitsPerPixel, width, height and pixels
// (height rows of components × width bytes, top row first). False on any failure, leaving no
// pixel buffer; fields set before a failure keep their values.
bool decodeMask(MaskImage& image, MaskBytesFinder findBytes, const void* source);

// decodeMask over bytes the caller holds (a range of 2^32 bytes or more finds nothing).
bool decodeMaskBytes(MaskImage& image, const unsigned char* data, std::size_t size);

// Frees the pixel buffer, if there is one.
void releaseMaskPixels(MaskImage& image);
