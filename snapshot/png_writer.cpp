// The libpng sequence of a snapshot behind its recovery point (IHDR, the Author and Description
// text, the rows top first, IEND, no other chunk) into memory, and the file with its Title added.
// libpng prints nothing; a failure comes back as its reason.
#include "snapshot/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef PRISM_AUTHOR
#define PRISM_AUTHOR "Prismhollow"
#endif

namespace {

// The signature and the IHDR chunk, which libpng always writes first.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 13 + 4;

// Everything one encoding makes, kept outside the function that holds the recovery point so
// that its values are still sound after a jump back to it.
struct PngJob {
    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;
    EncodedPng* out = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    std::string* reason = nullptr;
};

void failWith(std::string* reason, const char* text) {
    if (reason->empty()) {
        *reason = text;
    }
}

void appendData(png_structp png, png_bytep data, std::size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (!job->out->append(data, length)) {
        failWith(job->reason, std::strerror(ENOMEM));
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

void encoderError(png_structp png, png_const_charp message) {
    failWith(static_cast<PngJob*>(png_get_error_ptr(png))->reason, message);
    png_longjmp(png, 1);
}

void encoderWarning(png_structp, png_const_charp) {}

bool encode(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png)) != 0) {
        return false;
    }
    png_set_write_fn(job->png, job, appendData, flushNothing);
    png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width),
                 static_cast<png_uint_32>(job->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    char authorKey[] = "Author";
    char authorText[] = PRISM_AUTHOR;
    char descriptionKey[] = "Description";
    char descriptionText[] = "Kaleidoscope Snapshot";
    png_text text[2] = {};
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = authorKey;
    text[0].text = authorText;
    text[1].compression = PNG_TEXT_COMPRESSION_zTXt;
    text[1].key = descriptionKey;
    text[1].text = descriptionText;
    png_set_text(job->png, job->info, text, 2);
    png_write_info(job->png, job->info);

    const auto height = static_cast<std::size_t>(job->height);
    job->rows = static_cast<png_bytep*>(std::malloc(height * sizeof(png_bytep)));
    if (job->rows == nullptr) {
        failWith(job->reason, std::strerror(ENOMEM));
        return false;
    }
    // GL delivers the bottom row first; the file starts with the top row.
    const std::size_t stride = static_cast<std::size_t>(job->width) * 3;
    for (std::size_t i = 0; i < height; ++i) {
        // libpng takes row pointers as writable but only reads them when it writes.
        job->rows[i] = const_cast<png_bytep>(job->pixels + (height - 1 - i) * stride);
    }
    png_write_image(job->png, job->rows);
    png_write_end(job->png, job->info);
    return true;
}

void putBigEndian(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

bool writeAll(std::FILE* file, const void* bytes, std::size_t count, std::string* reason) {
    if (std::fwrite(bytes, 1, count, file) != count) {
        failWith(reason, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

EncodedPng::~EncodedPng() {
    std::free(bytes);
}

bool EncodedPng::append(const unsigned char* more, std::size_t count) {
    if (used + count > capacity) {
        const std::size_t grown = std::max(capacity * 2, used + count + 4096);
        auto* larger = static_cast<unsigned char*>(std::realloc(bytes, grown));
        if (larger == nullptr) {
            return false;
        }
        bytes = larger;
        capacity = grown;
    }
    std::memcpy(bytes + used, more, count);
    used += count;
    return true;
}

bool encodeSnapshotPng(int width, int height, const unsigned char* bottomUpRgb, EncodedPng* png,
                       std::string* reason) {
    PngJob job;
    job.width = width;
    job.height = height;
    job.pixels = bottomUpRgb;
    job.out = png;
    job.reason = reason;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, encoderError, encoderWarning);
    if (job.png != nullptr) {
        job.info = png_create_info_struct(job.png);
    }
    if (job.info == nullptr) {
        failWith(reason, std::strerror(ENOMEM));
    }
    const bool encoded = job.info != nullptr && encode(&job);
    png_destroy_write_struct(&job.png, &job.info);
    std::free(job.rows);
    return encoded;
}

bool writeTitledPng(std::FILE* file, const EncodedPng& png, const char* title, std::string* reason) {
    // Type, keyword, separator and text, as the CRC covers them.
    constexpr char kTypeAndKey[] = "tEXtTitle";
    const std::size_t titleLength = std::strlen(title);
    const std::size_t dataLength = sizeof kTypeAndKey - 4 + titleLength;  // "Title", NUL, text
    unsigned char length[4];
    putBigEndian(length, static_cast<std::uint32_t>(dataLength));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(kTypeAndKey), sizeof kTypeAndKey);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(title), static_cast<uInt>(titleLength));
    unsigned char crcBytes[4];
    putBigEndian(crcBytes, static_cast<std::uint32_t>(crc));

    return png.size() > kHeaderBytes && writeAll(file, png.data(), kHeaderBytes, reason) &&
           writeAll(file, length, sizeof length, reason) &&
           writeAll(file, kTypeAndKey, sizeof kTypeAndKey, reason) &&
           writeAll(file, title, titleLength, reason) && writeAll(file, crcBytes, sizeof crcBytes, reason) &&
           writeAll(file, png.data() + kHeaderBytes, png.size() - kHeaderBytes, reason);
}
