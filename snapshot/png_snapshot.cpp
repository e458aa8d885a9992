// Kaleidoscope::saveSnapshot: reads the picture on screen and writes it as a PNG file named after
// the scene's size and a running number. Failures are silent and leave no partial file.
#include "snapshot/png_snapshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "snapshot/new_file.h"

#ifndef PRISM_AUTHOR
#define PRISM_AUTHOR "Prismhollow"
#endif

std::int32_t snapshotCounter = 0;

namespace {

// Everything one snapshot makes, kept outside the function that holds the libpng recovery point
// so that its values are still sound after a jump back to it.
struct SnapshotJob {
    std::int32_t width = 0;
    std::int32_t height = 0;
    char name[64] = {};
    unsigned char* pixels = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    png_bytep* rows = nullptr;
};

void formatName(SnapshotJob* job) {
    std::snprintf(job->name, sizeof job->name, "snap_%03d_x_%03d_%d.png", job->width, job->height,
                  snapshotCounter);
}

// Creates the file under the first free number from the current one on.
bool openSnapshotFile(SnapshotJob* job) {
    for (int attempt = 0; attempt < kSnapshotNameAttempts; ++attempt) {
        switch (createNewFile(job->name, &job->file)) {
        case NewFileResult::Created:
            return true;
        case NewFileResult::Failed:
            return false;
        case NewFileResult::NameTaken:
            ++snapshotCounter;
            formatName(job);
            break;
        }
    }
    return false;
}

// The libpng part, from the recovery point to the end of the image. False on any failure.
bool writePng(SnapshotJob* job) {
    if (setjmp(png_jmpbuf(job->png)) != 0) {
        return false;
    }
    if (!openSnapshotFile(job)) {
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
    text[0].text = job->name;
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

void Kaleidoscope::saveSnapshot() {
    ++snapshotCounter;
    SnapshotJob job;
    job.width = width;
    job.height = height;
    formatName(&job);
    if (width <= 0 || height <= 0) {
        return;
    }

    job.pixels = static_cast<unsigned char*>(
        std::malloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3));
    if (job.pixels == nullptr) {
        return;
    }
    // What the back buffer holds after a swap is undefined, and the front buffer cannot be read
    // back everywhere (composited desktops, some drivers give black), so the picture on screen is
    // drawn once more, a moment later, and read before anything shows it.
    renderFrame();
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, job.pixels);

    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (job.png != nullptr) {
        job.info = png_create_info_struct(job.png);
    }
    if (job.info != nullptr) {
        bool written = writePng(&job);
        if (job.file != nullptr) {
            // Buffered bytes reach the disk here; a full disk can still fail now.
            written = std::fclose(job.file) == 0 && written;
            job.file = nullptr;
            if (!written) {
                std::remove(job.name);
            }
        }
    }
    png_destroy_write_struct(&job.png, &job.info);
    std::free(job.rows);
    std::free(job.pixels);
}
