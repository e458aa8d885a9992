// The libpng sequence of a snapshot, behind its recovery point: IHDR, the three text chunks, the
// rows top first, IEND, and no other chunk.
#include "snapshot/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

#ifndef PRISM_AUTHOR
#define PRISM_AUTHOR "Prismhollow"
#endif

namespace {

// Everything one encoding makes, kept outside the function that holds the recovery point so
// that its values are still sound after a jump back to it.
struct PngJob {
    std::FILE* file = nullptr;
    const char* title = nullptr;
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

bool encode(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png)) != 0) {
        return false;
    }
    png_init_io(job->png, job->file);
    png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width),
                 static_cast<png_uint_32>(job->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    char titleKey[] = "Title";
    char authorKey[] = "Author";
    char authorText[] = PRISM_AUTHOR;
    char descriptionKey[] = "Description";
    char descriptionText[] = "Kaleidoscope Snapshot";
    png_text text[3] = {};
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = titleKey;
    text[0].text = const_cast<char*>(job->title);  // libpng only reads it
    text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[1].key = authorKey;
    text[1].text = authorText;
    text[2].compression = PNG_TEXT_COMPRESSION_zTXt;
    text[2].key = descriptionKey;
    text[2].text = descriptionText;
    png_set_text(job->png, job->info, text, 3);
    png_write_info(job->png, job->info);

    const auto height = static_cast<std::size_t>(job->height);
    job->rows = static_cast<png_bytep*>(std::malloc(height * sizeof(png_bytep)));
    if (job->rows == nullptr) {
        return false;
    }
    // GL delivers the bottom row first; the file starts with the top row.
    const std::size_t stride = static_cast<std::size_t>(job->width) * 3;
    for (std::size_t i = 0; i < height; ++i) {
        job->rows[i] = job->pixels + (height - 1 - i) * stride;
    }
    png_write_image(job->png, job->rows);
    png_write_end(job->png, job->info);
    return true;
}

}  // namespace

bool writeSnapshotPng(std::FILE* file, const char* title, int width, int height, unsigned char* bottomUpRgb) {
    PngJob job;
    job.file = file;
    job.title = title;
    job.width = width;
    job.height = height;
    job.pixels = bottomUpRgb;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (job.png != nullptr) {
        job.info = png_create_info_struct(job.png);
    }
    const bool written = job.info != nullptr && encode(&job);
    png_destroy_write_struct(&job.png, &job.info);
    std::free(job.rows);
    return written;
}
