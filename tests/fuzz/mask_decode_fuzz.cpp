// libFuzzer target for decoding JPEG streams from memory: the memory source, the recovery point,
// and the release of decompressor, resource block and pixel buffer on every exit. It decodes into
// pixels only, so it needs no GL.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h expects size_t and FILE to be declared already.
#include <jpeglib.h>

#include "assets/mask_decoder.h"

namespace {

// Larger outputs are not decoded: a header of a few bytes can ask for 65500 × 65500 pixels,
// whose scan alone would run for minutes without reaching any new code.
constexpr unsigned long long kMaxSamples = 1ull << 22;

struct QuietErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

void quietOutput(j_common_ptr) {}

[[noreturn]] void quietExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<QuietErrorManager*>(cinfo->err)->recovery, 1);
}

// Reads only the header. False when the output would be larger than the budget; a header the
// library rejects is left for the decoder to meet.
bool withinBudget(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct cinfo;
    QuietErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = quietExit;
    errors.pub.output_message = quietOutput;
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    jpeg_create_decompress(&cinfo);
    installMemorySource(&cinfo, ResourceBlock{static_cast<std::uint32_t>(size), data});
    jpeg_read_header(&cinfo, TRUE);
    jpeg_calc_output_dimensions(&cinfo);
    const unsigned long long samples = static_cast<unsigned long long>(cinfo.output_width) *
                                       cinfo.output_height *
                                       static_cast<unsigned>(cinfo.out_color_components);
    jpeg_destroy_decompress(&cinfo);
    return samples <= kMaxSamples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX || !withinBudget(data, size)) {
        return 0;
    }
    MaskImage image;
    if (decodeMaskBytes(image, data, size)) {
        // Read every sample, so that a buffer shorter than its rows would show.
        const std::size_t bytes =
            static_cast<std::size_t>(image.bitsPerPixel / 8) * image.width * image.height;
        volatile unsigned sum = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            sum = sum + image.pixels[i];
        }
    } else if (image.pixels != nullptr) {
        __builtin_trap();  // a failed decode must not leave a pixel buffer behind
    }
    releaseMaskPixels(image);
    return 0;
}
