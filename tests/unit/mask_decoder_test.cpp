// Decoding JPEG streams from memory: the memory source's edges, streams cut or damaged in
// different places, the out-of-memory path, and that no decode leaves anything allocated.
#include "assets/mask_decoder.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <string>

#include "assets/mask_testing.h"
#include "unit/mask_fixtures.h"

namespace {

// A decompressor with only its error manager, for driving the memory source by hand.
class MemorySourceTest : public testing::Test {
protected:
    void SetUp() override {
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
    }
    void TearDown() override { jpeg_destroy_decompress(&cinfo); }

    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
};

TEST_F(MemorySourceTest, HandsOverTheWholeBlockThenEndOfImageMarkers) {
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    installMemorySource(&cinfo, ResourceBlock{10, data.data()});
    jpeg_source_mgr* source = cinfo.src;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->next_input_byte, data.data());
    EXPECT_EQ(source->bytes_in_buffer, 10u);
    EXPECT_EQ(source->resync_to_restart, &jpeg_resync_to_restart);
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_TRUE(source->fill_input_buffer(&cinfo));
        ASSERT_EQ(source->bytes_in_buffer, 2u);
        EXPECT_EQ(source->next_input_byte[0], 0xFF);
        EXPECT_EQ(source->next_input_byte[1], JPEG_EOI);
    }

    // Installing again reuses the record that lives in the decompressor's permanent pool.
    installMemorySource(&cinfo, ResourceBlock{4, data.data() + 6});
    EXPECT_EQ(cinfo.src, source);
    EXPECT_EQ(source->next_input_byte, data.data() + 6);
    EXPECT_EQ(source->bytes_in_buffer, 4u);
}

TEST_F(MemorySourceTest, SkipsNeverPastTheEndOfTheData) {
    const Bytes data(10, 0x55);
    installMemorySource(&cinfo, ResourceBlock{10, data.data()});
    jpeg_source_mgr* source = cinfo.src;
    struct Step {
        long skip;
        std::size_t remaining;
    };
    const Step steps[] = {{0, 10}, {-5, 10}, {3, 7}, {7, 0}, {1, 0}};
    for (const Step& step : steps) {
        source->skip_input_data(&cinfo, step.skip);
        EXPECT_EQ(source->bytes_in_buffer, step.remaining) << "skip " << step.skip;
        EXPECT_EQ(source->next_input_byte, data.data() + 10 - step.remaining) << "skip " << step.skip;
    }
    installMemorySource(&cinfo, ResourceBlock{10, data.data()});
    source->skip_input_data(&cinfo, 1000000);
    EXPECT_EQ(source->bytes_in_buffer, 0u);
    EXPECT_EQ(source->next_input_byte, data.data() + 10);
    ASSERT_TRUE(source->fill_input_buffer(&cinfo));
    EXPECT_EQ(source->next_input_byte[1], JPEG_EOI);
}

// The bytes up to `offset` (exclusive), then `tail`.
Bytes splice(const Bytes& bytes, std::size_t offset, const Bytes& tail) {
    Bytes out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

Bytes greyJpeg() {
    return encodeTestJpeg(64, 32, 1);
}

Bytes cutInsideScanData() {
    const Bytes full = greyJpeg();
    const std::size_t scan = findMarker(full, 0xDA);
    return splice(full, scan + (full.size() - scan) / 2, {});
}

// The final end-of-image marker replaced by a comment that claims 64 KiB but holds three bytes.
Bytes longMarkerAfterScan() {
    const Bytes full = greyJpeg();
    return splice(full, full.size() - 2, {0xFF, 0xFE, 0xFF, 0xFF, 'e', 'n', 'd'});
}

// An APP1 segment right after the start of image that runs far past the end of the data.
Bytes longMarkerBeforeFrame() {
    return {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0};
}

Bytes cutInsideHeader() {
    const Bytes full = greyJpeg();
    return splice(full, findMarker(full, 0xC0) + 6, {});
}

// Lossless coding, which this decoder does not take.
Bytes unsupportedFrameType() {
    Bytes bytes = greyJpeg();
    bytes[findMarker(bytes, 0xC0) + 1] = 0xC3;
    return bytes;
}

// A scan that names a component the frame does not have.
Bytes unknownScanComponent() {
    Bytes bytes = greyJpeg();
    bytes[findMarker(bytes, 0xDA) + 5] = 0x7F;
    return bytes;
}

Bytes text(const char* chars) {
    return Bytes(chars, chars + std::strlen(chars));
}

struct DecodeCase {
    const char* name;
    Bytes (*make)();
    bool decodes;
    int bitsPerPixel;
    int width;
    int height;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ResultFieldsAndPixelBufferFollowTheOutcome) {
    const DecodeCase& c = GetParam();
    const Bytes bytes = c.make();
    MaskImage image;
    EXPECT_EQ(decodeMaskBytes(image, bytes.data(), bytes.size()), c.decodes);
    EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.textureName, 0u);
    EXPECT_EQ(image.pixels != nullptr, c.decodes);
    releaseMaskPixels(image);
}

const DecodeCase kDecodeCases[] = {
    {"Grey", greyJpeg, true, 8, 64, 32},
    {"Colour", [] { return encodeTestJpeg(16, 8, 3); }, true, 24, 16, 8},
    {"ProgressiveColour", [] { return encodeTestJpeg(40, 24, 3, true); }, true, 24, 40, 24},
    {"Cmyk", [] { return encodeTestJpeg(8, 8, 4); }, true, 32, 8, 8},
    {"CutInsideScanData", cutInsideScanData, true, 8, 64, 32},
    {"LongMarkerAfterScan", longMarkerAfterScan, true, 8, 64, 32},
    {"LongMarkerBeforeFrame", longMarkerBeforeFrame, false, 0, 0, 0},
    {"CutInsideHeader", cutInsideHeader, false, 0, 0, 0},
    {"UnsupportedFrameType", unsupportedFrameType, false, 0, 0, 0},
    {"UnknownScanComponent", unknownScanComponent, false, 0, 0, 0},
    {"StartOfImageOnly",
     [] {
         return Bytes{0xFF, 0xD8};
     },
     false, 0, 0, 0},
    {"NotAJpeg", [] { return text("Prismhollow test resource\n"); }, false, 0, 0, 0},
    {"Empty", [] { return Bytes{}; }, false, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Streams, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MaskDecoder, StreamCutInsideTheScanKeepsTheRowsBeforeTheCut) {
    const Bytes full = embeddedBytes("JPEG_DISCS_MASK");
    ASSERT_FALSE(full.empty());
    const std::size_t scan = findMarker(full, 0xDA);
    // Just past the fourth restart marker: the first four MCU rows (32 pixel rows) are whole.
    std::size_t cut = scan;
    for (int i = 0; i < 4; ++i) {
        cut = findMarker(full, static_cast<unsigned char>(0xD0 + i), cut) + 2;
    }
    ASSERT_LT(cut, full.size());
    const Bytes partial(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));

    MaskImage whole;
    MaskImage cutShort;
    ASSERT_TRUE(decodeMaskBytes(whole, full.data(), full.size()));
    ASSERT_TRUE(decodeMaskBytes(cutShort, partial.data(), partial.size()));
    ASSERT_EQ(cutShort.height, 64);
    EXPECT_EQ(std::memcmp(whole.pixels, cutShort.pixels, 512 * 32), 0);
    releaseMaskPixels(whole);
    releaseMaskPixels(cutShort);
}

TEST(MaskDecoder, PixelBufferThatCannotBeAllocatedFailsCleanly) {
    // A colour frame of 65500 × 65500 pixels needs 12.9 GB of samples.
    Bytes bytes = encodeTestJpeg(16, 16, 3);
    const std::size_t frame = findMarker(bytes, 0xC0);
    for (std::size_t offset : {frame + 5, frame + 7}) {
        bytes[offset] = 0xFF;
        bytes[offset + 1] = 0xDC;
    }
    limitMaskPixelBuffersForTesting(std::size_t{1} << 26);
    MaskImage image;
    EXPECT_FALSE(decodeMaskBytes(image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(image.width, 65500);
    EXPECT_EQ(image.height, 65500);

    // Images that fit still decode under the same limit.
    const Bytes small = greyJpeg();
    EXPECT_TRUE(decodeMaskBytes(image, small.data(), small.size()));
    releaseMaskPixels(image);
}

// In the sanitizer build the leak checker covers this at exit.
#if !defined(__SANITIZE_ADDRESS__)
TEST(MaskDecoder, DecodingLeavesNothingAllocated) {
    std::vector<Bytes> streams;
    for (const DecodeCase& c : kDecodeCases) {
        streams.push_back(c.make());
    }
    auto decodeAll = [&streams] {
        for (const Bytes& bytes : streams) {
            MaskImage image;
            decodeMaskBytes(image, bytes.data(), bytes.size());
            releaseMaskPixels(image);
        }
    };
    // The C runtime keeps a few freed blocks of each size cached and counts them as in use; they
    // settle within the first rounds. A decode that leaks grows the count every round.
    for (int round = 0; round < 10; ++round) {
        decodeAll();
    }
    const long before = static_cast<long>(mallinfo2().uordblks);
    for (int round = 0; round < 50; ++round) {
        decodeAll();
    }
    EXPECT_LE(static_cast<long>(mallinfo2().uordblks) - before, 1024);
}
#endif

}  // namespace
