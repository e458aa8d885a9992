// Snapshots on a real scene: the file's name, chunks and picture, the running number, names that
// are taken, and writes that fail.
#include "snapshot/png_snapshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/platform/platform_testing.h"
#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "snapshot/snapshot_state.h"
#include "support/headless_gl.h"

namespace fs = std::filesystem;

namespace {

// 166 × 3 is not a multiple of 4, so a wrong pack alignment would shear the rows.
constexpr int kWidth = 166;
constexpr int kHeight = 90;
constexpr const char* kFirstName = "snap_166_x_090_1.png";

struct Chunk {
    std::string type;
    std::string data;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file, at);
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string inflateText(const std::string& compressed) {
    std::string out(1024, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK) {
        return "<not deflate>";
    }
    out.resize(size);
    return out;
}

class Snapshot : public testing::Test {
protected:
    void SetUp() override {
        useManualPerformanceCounter(1000000, 0);
        gl = new HeadlessGl(kWidth, kHeight);
        ASSERT_TRUE(gl->ready());
        scene = new Kaleidoscope(kWidth, kHeight);
        home = fs::current_path();
        directory = fs::temp_directory_path() / ("prismhollow-snapshot-" + std::to_string(getpid()));
        fs::create_directories(directory);
        fs::current_path(directory);
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(directory);
        delete scene;
        delete gl;
    }

    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    HeadlessGl* gl = nullptr;
    Kaleidoscope* scene = nullptr;
    fs::path home;
    fs::path directory;
};

TEST_F(Snapshot, WritesThePictureTopRowFirstWithExactlyItsChunks) {
    // With the clock standing still, the frame drawn for the snapshot is this one again.
    scene->renderFrame();
    glFinish();
    const std::vector<std::uint8_t> frame = gl->readRgb();
    scene->saveSnapshot();

    ASSERT_TRUE(fs::exists(kFirstName));
    const std::vector<Chunk> chunks = chunksOf(readFile(kFirstName));
    ASSERT_GE(chunks.size(), 6u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    const std::string& header = chunks[0].data;
    EXPECT_EQ(bigEndian(header, 0), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(bigEndian(header, 4), static_cast<std::uint32_t>(kHeight));
    EXPECT_EQ(header.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB, not interlaced";
    EXPECT_EQ(chunks[1].type, "tEXt");
    EXPECT_EQ(chunks[1].data, std::string("Title\0", 6) + kFirstName);
    EXPECT_EQ(chunks[2].type, "tEXt");
    EXPECT_EQ(chunks[2].data.substr(0, 7), std::string("Author\0", 7));
    EXPECT_GT(chunks[2].data.size(), 7u) << "the author string is not empty";
    EXPECT_EQ(chunks[3].type, "zTXt");
    const std::string description = chunks[3].data;
    ASSERT_EQ(description.substr(0, 13), std::string("Description\0\0", 13)) << "keyword, deflate";
    EXPECT_EQ(inflateText(description.substr(13)), "Kaleidoscope Snapshot");
    std::size_t i = 4;
    while (i < chunks.size() && chunks[i].type == "IDAT") {
        ++i;
    }
    EXPECT_GT(i, 4u) << "image data follows the text";
    ASSERT_EQ(i + 1, chunks.size()) << "nothing but IEND after the image data";
    EXPECT_EQ(chunks[i].type, "IEND");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, kFirstName), 0);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A negative stride hands the rows back bottom first, as GL read them.
    ASSERT_NE(png_image_finish_read(&image, nullptr, decoded.data(), -kWidth * 3, nullptr), 0);
    EXPECT_TRUE(decoded == frame) << "the file holds the frame, the right way up";
    if (decoded != frame) {
        writeRgbPng((home / "snapshot-expected.png").string(), frame, kWidth, kHeight);
    }
}

TEST_F(Snapshot, NumbersRunOnAndTakenNamesAreSkippedNeverTouched) {
    { std::ofstream("snap_166_x_090_1.png") << "an earlier run's snapshot"; }
    fs::create_symlink(directory / "never-created", "snap_166_x_090_2.png");
    scene->renderFrame();
    scene->saveSnapshot();
    scene->saveSnapshot();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_1.png", "snap_166_x_090_2.png",
                                                     "snap_166_x_090_3.png", "snap_166_x_090_4.png"}));
    EXPECT_EQ(readFile("snap_166_x_090_1.png"), "an earlier run's snapshot");
    EXPECT_FALSE(fs::exists(directory / "never-created")) << "a link is not followed";
    EXPECT_EQ(snapshotCounter, 4);
}

TEST_F(Snapshot, ANameBelowThreeDigitsIsPaddedAndResizingRenamesIt) {
    scene->resize(64, 48);
    scene->saveSnapshot();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_064_x_048_1.png"}));
}

TEST_F(Snapshot, AFileThatCannotBeCreatedLeavesNothingButUsesItsNumber) {
    // The current directory is gone, so no file can be created in it, whoever runs the test.
    fs::remove(directory);
    scene->saveSnapshot();
    EXPECT_EQ(snapshotCounter, 1);
    fs::create_directories(directory);
    fs::current_path(directory);
    scene->saveSnapshot();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_2.png"}));
}

TEST_F(Snapshot, AWriteThatFailsPartWayLeavesNoPartialFile) {
    scene->saveSnapshot();
    const auto wholeSize = fs::file_size(kFirstName);
    ASSERT_GT(wholeSize, 2000u) << "the picture is not blank";
    fs::remove(kFirstName);

    // The file may grow to half its size; writes past that fail as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = wholeSize / 2;
    setrlimit(RLIMIT_FSIZE, &limit);
    scene->saveSnapshot();
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_TRUE(filesHere().empty());
    EXPECT_EQ(snapshotCounter, 2);
    scene->saveSnapshot();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_3.png"})) << "the next one works";
}

}  // namespace
