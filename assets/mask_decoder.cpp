// libjpeg decompression from memory into a tightly packed pixel buffer, in the order the loader
// relies on: recovery point first, then the decompressor, then the bytes.
#include "assets/mask_decoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// jerror.h comes after jpeglib.h, which it relies on.
#include <jerror.h>

#include "assets/mask_testing.h"

namespace {

// Pixel buffers above this size fail to allocate; only tests lower it.
std::size_t pixelBufferLimit = SIZE_MAX;

unsigned char* allocatePixels(std::size_t stride, std::size_t height) {
    if (height != 0 && stride > SIZE_MAX / height) {
        return nullptr;
    }
    const std::size_t size = stride * height;
    if (size > pixelBufferLimit) {
        return nullptr;
    }
    return static_cast<unsigned char*>(std::calloc(size, 1));
}

// The one release path of a decode that ends without an image, early or through the recovery
// point.
void abandonDecode(jpeg_decompress_struct& cinfo, MaskImage& image) {
    jpeg_destroy_decompress(&cinfo);
    releaseMaskPixels(image);
}

struct ByteRange {
    const unsigned char* data;
    std::size_t size;
};

bool findByteRange(const void* source, ResourceBlock* found) {
    const auto* range = static_cast<const ByteRange*>(source);
    if (range->data == nullptr || range->size == 0 || range->size > UINT32_MAX) {
        return false;
    }
    found->size = static_cast<std::uint32_t>(range->size);
    found->data = range->data;
    return true;
}

}  // namespace

void maskErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<MaskErrorManager*>(cinfo->err)->recovery, 1);
}

void releaseMaskPixels(MaskImage& image) {
    std::free(image.pixels);
    image.pixels = nullptr;
}

// Nothing with a destructor may live in this frame: the error exit longjmps back into it.
bool decodeMask(MaskImage& image, MaskBytesFinder findBytes, const void* source) {
    jpeg_decompress_struct cinfo;
    MaskErrorManager errorManager;

    cinfo.err = jpeg_std_error(&errorManager.pub);
    errorManager.pub.error_exit = maskErrorExit;
    if (setjmp(errorManager.recovery) != 0) {
        abandonDecode(cinfo, image);
        return false;
    }
    jpeg_create_decompress(&cinfo);

    ResourceBlock found{0, nullptr};
    if (!findBytes(source, &found)) {
        abandonDecode(cinfo, image);
        return false;
    }
    installMemorySource(&cinfo, found);

    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);

    image.bitsPerPixel = cinfo.output_components * 8;
    image.width = static_cast<std::int32_t>(cinfo.output_width);
    image.height = static_cast<std::int32_t>(cinfo.output_height);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_components) * cinfo.output_width;
    image.pixels = allocatePixels(stride, cinfo.output_height);
    if (image.pixels == nullptr) {
        // Leaves through the recovery point like any other out-of-memory condition of the decode.
        ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    }

    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(stride), 1);
    std::size_t offset = 0;
    while (cinfo.output_scanline < cinfo.output_height) {
        // The memory source never suspends, so every call delivers a line; should one ever come
        // back empty, finishing reports the missing lines instead of this loop spinning.
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            break;
        }
        std::memcpy(image.pixels + offset, row[0], stride);
        offset += stride;
    }

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decodeMaskBytes(MaskImage& image, const unsigned char* data, std::size_t size) {
    const ByteRange range{data, size};
    return decodeMask(image, findByteRange, &range);
}

void limitMaskPixelBuffersForTesting(std::size_t bytes) {
    pixelBufferLimit = bytes;
}

void resetAssetState() {
    pixelBufferLimit = SIZE_MAX;
}
