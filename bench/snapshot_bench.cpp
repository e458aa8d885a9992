// Snapshot timings. The encoding is timed on the read pixels with the same libpng settings as the
// program's writer (8-bit RGB, default compression and filters, the same three text chunks), so
// that it can be told apart from the read; the program's own operation is timed whole besides.
#include "snapshot_bench.h"

#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/gl.h"
#include "snapshot/png_snapshot.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct EncodeJob {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool encodeRows(EncodeJob* job) {
    if (setjmp(png_jmpbuf(job->png)) != 0) {
        return false;
    }
    png_init_io(job->png, job->file);
    png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width),
                 static_cast<png_uint_32>(job->height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    char titleKey[] = "Title";
    char titleText[] = "snap_benchmark.png";
    char authorKey[] = "Author";
    char authorText[] = "Prismhollow";
    char descriptionKey[] = "Description";
    char descriptionText[] = "Kaleidoscope Snapshot";
    png_text text[3] = {};
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = titleKey;
    text[0].text = titleText;
    text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[1].key = authorKey;
    text[1].text = authorText;
    text[2].compression = PNG_TEXT_COMPRESSION_zTXt;
    text[2].key = descriptionKey;
    text[2].text = descriptionText;
    png_set_text(job->png, job->info, text, 3);
    png_write_info(job->png, job->info);
    png_write_image(job->png, job->rows);
    png_write_end(job->png, job->info);
    return true;
}

// Encodes bottom-first RGB rows into `path`; false on any failure.
bool encodePng(const char* path, std::vector<unsigned char>& pixels, int width, int height) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = pixels.data() + (rows.size() - 1 - i) * stride;
    }
    EncodeJob job;
    job.width = width;
    job.height = height;
    job.rows = rows.data();
    job.file = std::fopen(path, "wb");
    if (job.file == nullptr) {
        return false;
    }
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (job.png != nullptr) {
        job.info = png_create_info_struct(job.png);
    }
    const bool written = job.info != nullptr && encodeRows(&job);
    png_destroy_write_struct(&job.png, &job.info);
    return std::fclose(job.file) == 0 && written;
}

void removeSnapshots() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("snap_", 0) == 0 && entry.path().extension() == ".png") {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace

SnapshotResult runSnapshot(SceneRig& rig, const Variant& variant, int repeats) {
    SnapshotResult result;
    result.width = rig.width();
    result.height = rig.height();
    Kaleidoscope& scene = rig.scene();
    rig.restart(variant);
    for (int i = 0; i < 3; ++i) {
        rig.nextFrame();
        scene.renderFrame();
    }
    glFinish();

    std::vector<unsigned char> pixels(static_cast<std::size_t>(result.width) * result.height * 3);
    std::vector<double> read, encode, whole;
    for (int r = 0; r < repeats; ++r) {
        glFinish();
        Clock::time_point start = Clock::now();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, result.width, result.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        read.push_back(msSince(start));

        start = Clock::now();
        if (encodePng("snap_benchmark.png", pixels, result.width, result.height)) {
            encode.push_back(msSince(start));
            std::error_code error;
            result.fileBytes =
                static_cast<std::int64_t>(std::filesystem::file_size("snap_benchmark.png", error));
        }

        glFinish();
        start = Clock::now();
        scene.saveSnapshot();
        whole.push_back(msSince(start));
        removeSnapshots();
    }
    result.read = summarize(read);
    result.encode = summarize(encode);
    result.saveSnapshot = summarize(whole);
    return result;
}
