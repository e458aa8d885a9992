// Mask textures in a real Mesa context: the embedded masks become mipmapped alpha textures with
// the state the disc drawing relies on, failures leave the image untouched, and images of any
// depth or row length arrive in the texture sample for sample.
#include "assets/mask_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/mask_decoder.h"
#include "common/gl.h"
#include "support/headless_gl.h"
#include "unit/mask_fixtures.h"

namespace {

// The value starts at -1, which no expectation here uses, so a query that fails and writes nothing
// cannot pass by chance. It asks about whichever texture is bound, so the tests rely on the load
// or upload leaving its texture bound.
GLint levelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLint textureParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint integerState(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Level 0 of the bound texture, read back tightly packed.
Bytes readLevelZero(GLenum format, int width, int height) {
    // glGetTexImage is given no buffer size, so the vector must already hold the whole level:
    // three bytes a texel for GL_RGB, one for GL_ALPHA.
    Bytes samples(static_cast<std::size_t>(width) * height * (format == GL_RGB ? 3 : 1));
    // With the default alignment of 4, GL would pad each row. A 2×4 RGB level has 6-byte rows,
    // which would be written as 8, running past the 24 bytes allocated.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, samples.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return samples;
}

// The samples the decoder makes of `bytes`, for comparing with what reached the texture.
Bytes decodedSamples(const Bytes& bytes) {
    MaskImage image;
    // A failed decode gives an empty vector, which cannot equal the non-empty read-back it is
    // compared with.
    if (!decodeMaskBytes(image, bytes.data(), bytes.size())) {
        return {};
    }
    // This counts rows without padding, so a 24-bit image of 2×4 has 3 * 2 * 4 = 24 bytes. The
    // cast comes first so that the product is computed in size_t.
    const std::size_t size = static_cast<std::size_t>(image.bitsPerPixel / 8) * image.width * image.height;
    Bytes samples(image.pixels, image.pixels + size);
    // The samples are copied before this call, since the image gives up its pixels here.
    releaseMaskPixels(image);
    return samples;
}

// `levels` counts the whole mipmap chain down to 1×1. It follows the longer side: 512 halves nine
// times to reach 1, which makes 10 levels.
struct MaskCase {
    const char* resource;
    int width;
    int height;
    int levels;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of MaskCase. Without it, failure messages show the parameter as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.resource;
}

class MaskTextureTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTextureTest, LoadsAsABoundMipmappedRepeatingAlphaTexture) {
    const MaskCase& c = GetParam();
    // The context comes first and outlives every GL call of the test, because loading also creates
    // the texture.
    HeadlessGl gl;
    ASSERT_TRUE(gl.ready());
    MaskImage image;
    ASSERT_TRUE(loadMaskImage(image, c.resource));
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, nullptr);
    ASSERT_NE(image.textureName, 0u);

    // All the level and texture queries below read this binding, so it is checked before them.
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(image.textureName));
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_ALPHA);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), c.width);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), c.height);
    EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), c.width / 2);
    EXPECT_EQ(levelParameter(1, GL_TEXTURE_HEIGHT), c.height / 2);
    // Levels count from 0, so the last of 10 is level 9. The shorter side gets to 1 earlier, at
    // level 6 for a height of 64, and stays there.
    EXPECT_EQ(levelParameter(c.levels - 1, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(levelParameter(c.levels - 1, GL_TEXTURE_HEIGHT), 1);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint environment = -1;
    // The mode belongs to the texture environment, not to the texture object. GL_MODULATE
    // multiplies the mask's alpha by that of the current colour.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(environment, GL_MODULATE);
    EXPECT_EQ(integerState(GL_UNPACK_ALIGNMENT), 4);

    // Top row first, sample for sample as decoded.
    EXPECT_EQ(readLevelZero(GL_ALPHA, c.width, c.height), decodedSamples(embeddedBytes(c.resource)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Resources, MaskTextureTest,
                         testing::Values(MaskCase{"JPEG_DISCS_MASK", 512, 64, 10},
                                         MaskCase{"LOGO_MASK", 512, 32, 10}),
                         [](const testing::TestParamInfo<MaskCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, which the resource names fulfil.
                             return std::string(info.param.resource);
                         });

class MaskLoadFailureTest : public testing::TestWithParam<const char*> {};

TEST_P(MaskLoadFailureTest, ReturnsFalseAndLeavesTheImageAllZero) {
    HeadlessGl gl;
    ASSERT_TRUE(gl.ready());
    MaskImage image;
    EXPECT_FALSE(loadMaskImage(image, GetParam()));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.bitsPerPixel, 0);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.textureName, 0u);
    // A new context has texture 0 bound, so any other value would mean that the failed load left a
    // texture behind.
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), 0);
}

// A name the executable does not hold, an empty resource, and one that is not a JPEG stream.
INSTANTIATE_TEST_SUITE_P(Resources, MaskLoadFailureTest,
                         testing::Values("NO_SUCH_MASK", "TEST_EMPTY", "TEST_GREETING"));

TEST(MaskImage, TwoLoadsOfOneResourceMakeTwoTextures) {
    HeadlessGl gl;
    ASSERT_TRUE(gl.ready());
    MaskSet masks;
    MaskImage again;
    ASSERT_TRUE(loadMaskImage(masks.discMask, "JPEG_DISCS_MASK"));
    ASSERT_TRUE(loadMaskImage(masks.logoMask, "LOGO_MASK"));
    ASSERT_TRUE(loadMaskImage(again, "JPEG_DISCS_MASK"));
    EXPECT_NE(masks.discMask.textureName, again.textureName);
    EXPECT_NE(masks.discMask.textureName, masks.logoMask.textureName);
    // glIsTexture is true only for a name that has been bound and not deleted, so this shows that
    // the later loads left the earlier textures alive.
    for (GLuint name : {masks.discMask.textureName, masks.logoMask.textureName, again.textureName}) {
        EXPECT_TRUE(glIsTexture(name)) << name;
    }
}

// `components` and the size describe the JPEG to encode, while `bitsPerPixel` and `format` are
// what decoding and uploading must make of it.
struct UploadCase {
    const char* name;
    int components;
    int width;
    int height;
    int bitsPerPixel;
    GLenum format;
};

void PrintTo(const UploadCase& c, std::ostream* out) {
    *out << c.name;
}

class MaskUploadTest : public testing::TestWithParam<UploadCase> {};

TEST_P(MaskUploadTest, TextureHoldsTheDecodedSamplesInTheFormatOfTheDepth) {
    const UploadCase& c = GetParam();
    HeadlessGl gl;
    ASSERT_TRUE(gl.ready());
    const Bytes bytes = encodeTestJpeg(c.width, c.height, c.components);
    // The stream is decoded a second time for the comparison, because the upload leaves
    // `image.pixels` null.
    const Bytes expected = decodedSamples(bytes);
    MaskImage image;
    ASSERT_TRUE(decodeMaskBytes(image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
    ASSERT_TRUE(uploadMaskTexture(image));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    // GL never lets a mipmap side fall below one texel, hence the lower bound: a width of 2 gives
    // 1, and a width of 1 would stay 1.
    EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), std::max(c.width / 2, 1));
    // The CMYK case is left out because its sizes differ: 8×8 decodes to 256 bytes, but the alpha
    // texture reads back as 64.
    if (c.format == GL_RGB || c.components == 1) {
        EXPECT_EQ(readLevelZero(c.format, c.width, c.height), expected);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Rows of 48, 6 and 2 bytes: only the first is a multiple of the default unpack alignment.
const UploadCase kUploadCases[] = {
    {"Colour", 3, 16, 8, 24, GL_RGB},
    {"NarrowColour", 3, 2, 4, 24, GL_RGB},
    {"NarrowGrey", 1, 2, 8, 8, GL_ALPHA},
    {"Cmyk", 4, 8, 8, 32, GL_ALPHA},
};

INSTANTIATE_TEST_SUITE_P(Depths, MaskUploadTest, testing::ValuesIn(kUploadCases),
                         [](const testing::TestParamInfo<UploadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MaskImage, DiscMaskCutsATintedQuadToItsShape) {
    HeadlessGl gl(128, 128);
    ASSERT_TRUE(gl.ready());
    MaskImage image;
    ASSERT_TRUE(loadMaskImage(image, "JPEG_DISCS_MASK"));
    // With both matrices set to identity, the corners at ±1 below land exactly on the edges of the
    // viewport.
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Over the black background this leaves colour times mask alpha, so the red channel read back
    // is the mask's alpha itself.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    // The first cell (the soft round disc) over the whole viewport.
    glBegin(GL_QUADS);
    // The image's top row is uploaded first and lies at t = 0, so the quad's lower edge takes t =
    // 1 to stand upright. In s, a cell is 64 of 512 texels, or 0.125.
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(0.125f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.125f, 0.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    const std::vector<std::uint8_t> rgb = gl.readRgb();
    auto pixel = [&rgb, &gl](int x, int y, int channel) { return rgb[(y * gl.width() + x) * 3 + channel]; };
    const int middle = gl.width() / 2;
    EXPECT_GE(pixel(middle, middle, 0), 200);
    // The tint has half as much green as red, and alpha scales both alike: a red of 240 calls for
    // a green near 120. The margin of 4 absorbs rounding.
    EXPECT_NEAR(pixel(middle, middle, 1), pixel(middle, middle, 0) / 2, 4);
    EXPECT_LE(pixel(middle, middle, 2), 4);
    // Both points lie on the diagonal, near opposite corners of the 128-pixel window, at 2 and
    // 125, where the round disc does not reach.
    for (int corner : {2, gl.width() - 3}) {
        EXPECT_LE(pixel(corner, corner, 0), 12) << corner;
    }
    EXPECT_GT(pixel(middle, middle / 2, 0), pixel(middle, 6, 0));  // fading toward the rim
    if (HasFailure()) {
        writeRgbPng("mask_disc_quad_failure.png", rgb, gl.width(), gl.height());
    }
}

}  // namespace
