// Snapshots on a real scene: the file's name, chunks and picture, the running number, names that
// are taken, requests that come faster than frames, and writes that fail.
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

#include "app/frame_step.h"
#include "app/platform/platform_testing.h"
#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "snapshot/snapshot_state.h"
#include "support/headless_gl.h"

namespace fs = std::filesystem;

namespace {

// 166 × 3 is not a multiple of 4, so a wrong pack alignment would shear the rows.
constexpr int kWidth = 166;
// Below 100, so the file name has to pad it: 90 appears as 090.
constexpr int kHeight = 90;
constexpr const char* kFirstName = "snap_166_x_090_1.png";

// One PNG chunk without its length and CRC; the type is its four letters, such as IHDR.
struct Chunk {
    std::string type;
    std::string data;
};

// Binary mode keeps each byte as stored. A file that can't be opened gives an empty string, so a
// comparison with the expected content fails.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers with the high byte first: 00 00 00 A6 gives 166. The cast through unsigned
// char stops a byte such as A6 from being sign-extended where char is signed. The caller must have
// four bytes from `at` on.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Splits a PNG into its chunks in file order. The CRCs are stepped over, not checked.
std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    // The first chunk follows the eight-byte signature.
    std::size_t at = 8;
    // A length, a type and a CRC of four bytes each surround the data, hence 12. IHDR at 8 with 13
    // bytes of data puts the next chunk at 8 + 12 + 13 = 33.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian(file, at);
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string inflateText(const std::string& compressed) {
    std::string out(1024, '\0');
    // Goes in as the room available and comes back as the inflated length. Text longer than 1024
    // bytes makes uncompress fail, which ends in the marker string below.
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK) {
        return "<not deflate>";
    }
    out.resize(size);
    return out;
}

// The file's picture with its rows bottom first, as GL reads them; empty when it does not decode.
std::vector<std::uint8_t> decodeBottomUp(const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, name.c_str()) == 0) {
        return {};
    }
    // Must be set before the size and stride macros, which count channels from it. RGB gives three
    // bytes a pixel like the frames it is compared with: 166 × 3 × 90 = 44820 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A negative stride hands the rows back bottom first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (png_image_finish_read(&image, nullptr, decoded.data(), stride, nullptr) == 0) {
        return {};
    }
    return decoded;
}

std::string snapName(int number) {
    return "snap_166_x_090_" + std::to_string(number) + ".png";
}

// Gives each test a GL context, a scene and an empty directory of its own. Snapshots are written
// under relative names, so the working directory is moved there for the length of the test.
class Snapshot : public testing::Test {
protected:
    void SetUp() override {
        // A counter set by hand: the picture's time moves on only where a test advances it.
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
        // The snapshot state outlives a scene, and the next test again expects its numbers to
        // start at 1.
        resetSnapshotState();
        // Leave the directory before it is removed, or the next SetUp would take a deleted path
        // for home.
        fs::current_path(home);
        fs::remove_all(directory);
        // The reverse of the order of creation: the scene goes while its GL context is still
        // there.
        delete scene;
        delete gl;
    }

    // P pressed `count` times before the next frame, then every file written.
    void takeSnapshots(int count = 1) {
        for (int i = 0; i < count; ++i) {
            requestSnapshot();
        }
        // One frame for all the presses; finishSnapshots then waits for the files, so that callers
        // can look at the directory at once.
        drawFrame(*scene);
        finishSnapshots();
    }

    std::vector<std::string> filesHere() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order. The sort is by text, which puts number 10 before
        // number 2.
        std::sort(names.begin(), names.end());
        return names;
    }

    HeadlessGl* gl = nullptr;
    Kaleidoscope* scene = nullptr;
    fs::path home;
    fs::path directory;
};

TEST_F(Snapshot, WritesThePictureTopRowFirstWithExactlyItsChunks) {
    requestSnapshot();
    drawFrame(*scene);
    glFinish();
    // Read back before anything else is drawn, so this is the very frame the snapshot should hold.
    const std::vector<std::uint8_t> frame = gl->readRgb();
    finishSnapshots();

    ASSERT_TRUE(fs::exists(kFirstName));
    const std::vector<Chunk> chunks = chunksOf(readFile(kFirstName));
    ASSERT_GE(chunks.size(), 6u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    const std::string& header = chunks[0].data;
    EXPECT_EQ(bigEndian(header, 0), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(bigEndian(header, 4), static_cast<std::uint32_t>(kHeight));
    // The explicit length keeps the three zero bytes; a plain C string would end at the first of
    // them.
    EXPECT_EQ(header.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB, not interlaced";
    EXPECT_EQ(chunks[1].type, "tEXt");
    EXPECT_EQ(chunks[1].data, std::string("Title\0", 6) + kFirstName);
    EXPECT_EQ(chunks[2].type, "tEXt");
    EXPECT_EQ(chunks[2].data.substr(0, 7), std::string("Author\0", 7));
    EXPECT_GT(chunks[2].data.size(), 7u) << "the author string is not empty";
    EXPECT_EQ(chunks[3].type, "zTXt");
    const std::string description = chunks[3].data;
    // Eleven letters, the zero that ends the keyword, and a zero for the deflate method: the
    // compressed text starts at byte 13.
    ASSERT_EQ(description.substr(0, 13), std::string("Description\0\0", 13)) << "keyword, deflate";
    EXPECT_EQ(inflateText(description.substr(13)), "Kaleidoscope Snapshot");
    // An encoder may split the picture over several IDAT chunks, so they are passed over rather
    // than counted. With one of them i ends at 5, the index of IEND in a file of six chunks.
    std::size_t i = 4;
    while (i < chunks.size() && chunks[i].type == "IDAT") {
        ++i;
    }
    EXPECT_GT(i, 4u) << "image data follows the text";
    ASSERT_EQ(i + 1, chunks.size()) << "nothing but IEND after the image data";
    EXPECT_EQ(chunks[i].type, "IEND");

    const std::vector<std::uint8_t> decoded = decodeBottomUp(kFirstName);
    EXPECT_TRUE(decoded == frame) << "the file holds the frame, the right way up";
    if (decoded != frame) {
        // Goes to home, since TearDown removes the test's own directory.
        writeRgbPng((home / "snapshot-expected.png").string(), frame, kWidth, kHeight);
    }
}

TEST_F(Snapshot, NumbersRunOnAndTakenNamesAreSkippedNeverTouched) {
    { std::ofstream("snap_166_x_090_1.png") << "an earlier run's snapshot"; }
    // A dangling link takes the name although fs::exists, which follows links, reports false for
    // it. Opening it for writing in the ordinary way would create its target.
    fs::create_symlink(directory / "never-created", "snap_166_x_090_2.png");
    takeSnapshots(2);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_1.png", "snap_166_x_090_2.png",
                                                     "snap_166_x_090_3.png", "snap_166_x_090_4.png"}));
    EXPECT_EQ(readFile("snap_166_x_090_1.png"), "an earlier run's snapshot");
    EXPECT_FALSE(fs::exists(directory / "never-created")) << "a link is not followed";
    // The counter holds the last number used, not the next one.
    EXPECT_EQ(snapshotState.snapshotCounter, 4);
}

TEST_F(Snapshot, ANameTakenAfterTheDirectoryWasReadIsSteppedOverAndTheTitleFollows) {
    // The first snapshot takes number 1 and has the directory read; the names taken below appear
    // only after that.
    takeSnapshots();
    { std::ofstream(snapName(2)) << "another program's file"; }
    fs::create_symlink(directory / "never-created", snapName(3));
    takeSnapshots();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{snapName(1), snapName(2), snapName(3), snapName(4)}));
    EXPECT_EQ(readFile(snapName(2)), "another program's file");
    EXPECT_FALSE(fs::exists(directory / "never-created"));
    // The title is inside the file, so it has to carry the name finally used, 4, and not the first
    // one tried, 2.
    const std::vector<Chunk> chunks = chunksOf(readFile(snapName(4)));
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].data, "Title" + std::string(1, '\0') + snapName(4));
}

// Presses come faster than frames and outrun the writer: two before one frame, then one before
// each of more frames than the queue holds while the clock moves on. Each file holds a frame drawn
// after its press (a later one while the queue is full), in the order of the presses.
TEST_F(Snapshot, EveryRequestGetsItsOwnFileOfALaterFrameInOrder) {
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::size_t> firstFrameAfter;  // per press, the index of the next frame drawn
    for (int i = 0; i < 2; ++i) {
        // Both presses come before frame 0, so either may hold it.
        firstFrameAfter.push_back(0);
        requestSnapshot();
    }
    drawFrame(*scene);
    glFinish();
    frames.push_back(gl->readRgb());
    for (int i = 0; i < 6; ++i) {
        // A fifth of a second at the rate set in SetUp, enough to make the next frame differ.
        advanceManualPerformanceCounter(1000000 / 5);
        // The count of frames so far is the index of the one about to be drawn: 1 for the third
        // press.
        firstFrameAfter.push_back(frames.size());
        requestSnapshot();
        drawFrame(*scene);
        glFinish();
        frames.push_back(gl->readRgb());
    }
    // Presses still waiting need further frames to be served. The bound of 50 ends the loop should
    // the queue never drain.
    for (int i = 0; i < 50 && snapshotState.requested > 0; ++i) {
        advanceManualPerformanceCounter(1000000 / 5);
        drawFrame(*scene);
        glFinish();
        frames.push_back(gl->readRgb());
    }
    finishSnapshots();
    for (std::size_t i = 1; i < frames.size(); ++i) {
        ASSERT_NE(frames[i - 1], frames[i]) << "the frames differ, so the files show which they hold";
    }

    std::vector<std::string> expected;
    for (std::size_t i = 1; i <= firstFrameAfter.size(); ++i) {
        expected.push_back(snapName(static_cast<int>(i)));
    }
    // Sorted as text, to match filesHere.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(filesHere(), expected);
    std::size_t previous = 0;
    for (std::size_t press = 0; press < firstFrameAfter.size(); ++press) {
        const std::vector<std::uint8_t> picture = decodeBottomUp(snapName(static_cast<int>(press + 1)));
        const auto held = std::find(frames.begin(), frames.end(), picture);
        ASSERT_NE(held, frames.end()) << "snapshot " << press + 1 << " is none of the frames drawn";
        const auto index = static_cast<std::size_t>(held - frames.begin());
        EXPECT_GE(index, firstFrameAfter[press]) << "snapshot " << press + 1 << " is older than its press";
        // Equal is allowed: the first two presses share a frame.
        EXPECT_GE(index, previous) << "snapshot " << press + 1 << " is older than the one before";
        previous = index;
    }
}

// However many files an earlier run left, the first free number is found: here one in the middle,
// then the one after the last.
class SnapshotAmongMany : public Snapshot, public testing::WithParamInterface<int> {};

// With 10000 files and 5000 left out, the two snapshots get 5000 and 10001, and the counter ends
// at 10001.
TEST_P(SnapshotAmongMany, FindsTheFreeNumbersWithoutACap) {
    const int existing = GetParam();
    const int gap = existing / 2;
    for (int number = 1; number <= existing; ++number) {
        if (number != gap) {
            // The unnamed stream creates an empty file and closes it at once. A size above zero
            // later shows that a snapshot was written under that name.
            std::ofstream{snapName(number)};
        }
    }
    takeSnapshots(2);
    EXPECT_GT(fs::file_size(snapName(gap)), 0u);
    EXPECT_GT(fs::file_size(snapName(existing + 1)), 0u);
    EXPECT_EQ(snapshotState.snapshotCounter, existing + 1);
}

INSTANTIATE_TEST_SUITE_P(Files, SnapshotAmongMany, testing::Values(10000, 100000),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The name follows the scene's size at the time of the snapshot: 64 by 48 becomes 064 and 048,
// while the running number stays unpadded.
TEST_F(Snapshot, ANameBelowThreeDigitsIsPaddedAndResizingRenamesIt) {
    scene->resize(64, 48);
    takeSnapshots();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_064_x_048_1.png"}));
}

TEST_F(Snapshot, AFileThatCannotBeCreatedLeavesNothingButUsesItsNumber) {
    // The current directory is gone, so no file can be created in it, whoever runs the test.
    fs::remove(directory);
    testing::internal::CaptureStderr();
    takeSnapshots();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prismhollow: could not write snapshot snap_166_x_090_1.png: No such file or directory\n");
    EXPECT_EQ(snapshotState.snapshotCounter, 1);
    // The process still stands in the deleted directory; a new one at the same path has to be
    // entered again.
    fs::create_directories(directory);
    fs::current_path(directory);
    takeSnapshots();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_2.png"}));
}

TEST_F(Snapshot, AWriteThatFailsPartWayLeavesNoPartialFileAndSaysWhy) {
    // A first snapshot, written whole, gives the size from which the limit is worked out.
    takeSnapshots();
    const auto wholeSize = fs::file_size(kFirstName);
    ASSERT_GT(wholeSize, 2000u) << "the picture is not blank";
    fs::remove(kFirstName);

    // The file may grow to half its size; writes past that fail as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    // Only the soft limit is lowered, so it can be raised again without privileges. With SIGXFSZ
    // ignored, a write past it returns an error instead of killing the process.
    limit.rlim_cur = wholeSize / 2;
    setrlimit(RLIMIT_FSIZE, &limit);
    testing::internal::CaptureStderr();
    takeSnapshots();
    // The limit holds for every file the process writes, so it is lifted before anything else is
    // done.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prismhollow: could not write snapshot snap_166_x_090_2.png: File too large\n")
        << "one line of the program's own, none of libpng's";
    EXPECT_TRUE(filesHere().empty()) << "neither the snapshot nor its temporary";
    EXPECT_EQ(snapshotState.snapshotCounter, 2);
    takeSnapshots();
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"snap_166_x_090_3.png"})) << "the next one works";
}

}  // namespace
