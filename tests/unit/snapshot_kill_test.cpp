// Snapshot writers killed at any point: every file under a snapshot name is a complete PNG, and
// a writer that is not killed leaves no temporary behind.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "snapshot/png_snapshot.h"
#include "snapshot/snapshot_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 1;
constexpr int kCopies = 8;

// Noise, so that each file is nearly as large as the picture and takes a while to write.
SnapshotFrame noiseFrame(std::uint32_t seed) {
    SnapshotFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.copies = kCopies;
    const std::size_t size = static_cast<std::size_t>(kWidth) * kHeight * 3;
    frame.pixels = std::make_unique<unsigned char[]>(size);
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        frame.pixels[i] = static_cast<unsigned char>(seed >> 24);
    }
    return frame;
}

// The child's whole life: a few snapshots queued at once, written, and a normal end.
[[noreturn]] void writeSnapshotsAndExit() {
    resetSnapshotState();
    for (int i = 0; i < kFrames; ++i) {
        snapshotState.writer.add(noiseFrame(static_cast<std::uint32_t>(i)));
    }
    finishSnapshots();
    _exit(0);
}

// Every chunk's CRC holds, the last chunk is IEND, and libpng decodes the picture.
bool isCompletePng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return false;
    }
    std::size_t at = 8;
    std::string last;
    while (at + 12 <= bytes.size()) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                     (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
        if (at + 12 + length > bytes.size()) {
            return false;
        }
        const std::uint32_t stored = (std::uint32_t{data[at + 8 + length]} << 24) |
                                     (std::uint32_t{data[at + 9 + length]} << 16) |
                                     (std::uint32_t{data[at + 10 + length]} << 8) | data[at + 11 + length];
        if (crc32(0, data + at + 4, length + 4) != stored) {
            return false;
        }
        last = bytes.substr(at + 4, 4);
        at += 12 + length;
    }
    if (at != bytes.size() || last != "IEND") {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

struct Census {
    int snapshots = 0;
    int complete = 0;
    int temporaries = 0;
};

Census census(const fs::path& directory) {
    Census counts;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("snap_", 0) == 0 && entry.path().extension() == ".png") {
            ++counts.snapshots;
            counts.complete += isCompletePng(entry.path()) ? 1 : 0;
        } else {
            ++counts.temporaries;
        }
    }
    return counts;
}

class SnapshotKill : public testing::Test {
protected:
    void SetUp() override {
        resetSnapshotState();
        home = fs::current_path();
        directory = fs::temp_directory_path() / ("prismhollow-kill-" + std::to_string(getpid()));
        fs::create_directories(directory);
        fs::current_path(directory);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(directory);
        resetSnapshotState();
    }

    // Starts a writer and, when `kill`, kills it after `delay`; true when the kill ended it.
    static bool runWriter(std::chrono::microseconds delay, bool kill) {
        const pid_t child = fork();
        if (child == 0) {
            writeSnapshotsAndExit();
        }
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        if (kill) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }

    fs::path home;
    fs::path directory;
};

TEST_F(SnapshotKill, EverySnapshotPresentIsCompleteWhereverTheWriterWasKilled) {
    // A writer left alone, timed, so that the kills spread over its whole life on this machine.
    const auto start = std::chrono::steady_clock::now();
    runWriter({}, false);
    const auto lifetime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const Census whole = census(directory);
    EXPECT_EQ(whole.snapshots, kFrames * kCopies);
    EXPECT_EQ(whole.complete, whole.snapshots);
    EXPECT_EQ(whole.temporaries, 0) << "a normal run leaves no temporary";
    for (const auto& entry : fs::directory_iterator(directory)) {
        fs::remove(entry.path());
    }

    // Kills a step later each time until a writer finishes first, so that the kills cover its
    // whole life even when the machine's speed changes on the way.
    constexpr int kSteps = 32;
    constexpr int kMostKills = 8 * kSteps;
    int kills = 0;
    while (kills < kMostKills && runWriter(lifetime * kills / kSteps, true)) {
        ++kills;
    }
    EXPECT_LT(kills, kMostKills) << "no writer outlived its kill";
    const Census afterKills = census(directory);
    EXPECT_EQ(afterKills.complete, afterKills.snapshots) << "a cut-off file under a snapshot name";
    EXPECT_GT(afterKills.snapshots, 0) << "no kill came late enough to let a snapshot finish";
    // Kills that land while a file is written leave its temporary behind; how many do depends on
    // the machine's speed, so the count is only reported.
    RecordProperty("temporariesLeftByKills", afterKills.temporaries);
}

}  // namespace
