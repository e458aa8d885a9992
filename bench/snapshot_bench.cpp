// Snapshot timings. The encoding is timed on the read pixels with the program's own PNG writer, so
// that it can be told apart from the read; the program's own operation is timed whole besides.
#include "snapshot_bench.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/gl.h"
#include "snapshot/png_snapshot.h"
#include "snapshot/png_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Encodes bottom-first RGB rows into `path` with the program's writer; false on any failure.
bool encodePng(const char* path, std::vector<unsigned char>& pixels, int width, int height) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = writeSnapshotPng(file, path, width, height, pixels.data());
    return std::fclose(file) == 0 && written;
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
