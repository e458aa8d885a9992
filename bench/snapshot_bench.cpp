// Snapshot timings. The encoding is timed on the read pixels with the program's own PNG writer, so
// that it can be told apart from the read. The frames around P are drawn back to back, with no
// pacing sleep, which leaves the writer's thread the least room.
#include "snapshot_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_step.h"
#include "common/gl.h"
#include "snapshot/png_snapshot.h"
#include "snapshot/png_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNormalFrames = 20;
constexpr int kHeldFrames = 30;
// Frames after the last P before the benchmark stops waiting for files that never come.
constexpr int kMostFramesToWait = 600;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Encodes bottom-first RGB rows with the program's writer and writes them into `path`; false on
// any failure.
bool encodePng(const char* path, std::vector<unsigned char>& pixels, int width, int height) {
    EncodedPng png;
    std::string reason;
    if (!encodeSnapshotPng(width, height, pixels.data(), &png, &reason)) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = writeTitledPng(file, png, path, &reason);
    return std::fclose(file) == 0 && written;
}

int snapshotFiles() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        count += name.rfind("snap_", 0) == 0 && entry.path().extension() == ".png" ? 1 : 0;
    }
    return count;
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

double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Draws frames back to back, as the program's loop does when drawing is its bottleneck.
class FrameLoop {
public:
    explicit FrameLoop(SceneRig& rig) : rig(rig), last(Clock::now()) {}
    // One frame; returns the time since the previous one ended.
    double frame() {
        rig.nextFrame();
        drawFrame(rig.scene());
        glFinish();
        const double gap = msSince(last);
        last = Clock::now();
        return gap;
    }

private:
    SceneRig& rig;
    Clock::time_point last;
};

void measureFrameGaps(SceneRig& rig, SnapshotResult& result) {
    FrameLoop loop(rig);
    loop.frame();
    std::vector<double> normal;
    normal.reserve(kNormalFrames);
    for (int i = 0; i < kNormalFrames; ++i) {
        normal.push_back(loop.frame());
    }
    result.normalGap = summarize(normal);

    requestSnapshot();
    int framesAfterFile = 0;
    for (int i = 0; i < kMostFramesToWait && framesAfterFile < 2; ++i) {
        result.longestGapOneP = std::max(result.longestGapOneP, loop.frame());
        framesAfterFile += snapshotFiles() == 1 ? 1 : 0;
    }
    finishSnapshots();
    removeSnapshots();

    const double residentBefore = residentMb();
    double residentMost = residentBefore;
    const Clock::time_point start = Clock::now();
    std::vector<double> held;
    for (int i = 0; i < kHeldFrames; ++i) {
        requestSnapshot();
        const double gap = loop.frame();
        if (i > 0) {
            held.push_back(gap);
        }
        residentMost = std::max(residentMost, residentMb());
    }
    for (int i = 0; i < kMostFramesToWait && snapshotFiles() < kHeldFrames; ++i) {
        result.longestGapAfterHeld = std::max(result.longestGapAfterHeld, loop.frame());
    }
    result.heldSeconds = msSince(start) / 1000.0;
    finishSnapshots();
    result.heldGap = summarize(held);
    result.longestGapHeld = *std::max_element(held.begin(), held.end());
    result.heldFrames = kHeldFrames;
    result.heldMemoryGrowth = residentMost - residentBefore;
    removeSnapshots();
}

}  // namespace

SnapshotResult runSnapshot(SceneRig& rig, const Variant& variant, int repeats) {
    SnapshotResult result;
    result.width = rig.width();
    result.height = rig.height();
    rig.restart(variant);
    for (int i = 0; i < 3; ++i) {
        rig.nextFrame();
        rig.scene().renderFrame();
    }
    glFinish();

    std::vector<unsigned char> pixels(static_cast<std::size_t>(result.width) * result.height * 3);
    std::vector<double> read, encode;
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
        removeSnapshots();
    }
    result.read = summarize(read);
    result.encode = summarize(encode);
    measureFrameGaps(rig, result);
    return result;
}
