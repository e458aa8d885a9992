// The glow: a 128 x 128 luminance copy of each frame's figure, laid back over the picture in
// twelve additive layers, each a little larger and fainter than the one before.
//
// The layers are magnified copies of one small, smooth picture, so their sum is as smooth: the
// copy is read back once, its layers are summed at its size by the processor
// (scene/glow_sum.cpp), and the sum is laid over the picture as a single layer, only in the tiles
// it lights. On a software rasteriser this is at most one full-screen pass instead of twelve, and
// one point a frame where the rasteriser must finish what it was given, where copying the corner
// into a texture twice made two or more. The sum of non-negative layers stays below half of full
// brightness, so the saturating additions give the same result summed first.
#include "scene/glow.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/gl.h"
#include "scene/glow_sum.h"
#include "scene/kaleidoscope.h"
#include "scene/pushed_projection.h"
#include "scene/scene_state.h"

namespace {

constexpr int kGlowTiles = kGlowTextureSize / kGlowTile;

int wrapTexel(int texel) {
    return (texel + kGlowTextureSize) % kGlowTextureSize;
}

// True when a sample anywhere in the tile can read a texel of the read-back sum above zero. Linear
// filtering reads the texels next to the one under the sample, so the tile's own texels and one
// more on every side count; beyond the texture's edges it repeats.
bool tileLitInSum(const unsigned char* sum, int column, int row) {
    for (int y = row * kGlowTile - 1; y <= (row + 1) * kGlowTile; ++y) {
        const unsigned char* line = sum + static_cast<std::ptrdiff_t>(wrapTexel(y)) * kGlowTextureSize;
        for (int x = column * kGlowTile - 1; x <= (column + 1) * kGlowTile; ++x) {
            if (line[wrapTexel(x)] != 0) {
                return true;
            }
        }
    }
    return false;
}

// The part of the whole-texture quad over texels [x0, x1) x [y0, y1), corners in the same order.
void overlayPart(int x0, int x1, int y0, int y1) {
    const float texel = 1.0f / static_cast<float>(kGlowTextureSize);
    const float s0 = static_cast<float>(x0) * texel;
    const float s1 = static_cast<float>(x1) * texel;
    const float t0 = static_cast<float>(y0) * texel;
    const float t1 = static_cast<float>(y1) * texel;
    glTexCoord2f(s0, t1);
    glVertex2f(640.0f * s0, 480.0f * (1.0f - t1));
    glTexCoord2f(s0, t0);
    glVertex2f(640.0f * s0, 480.0f * (1.0f - t0));
    glTexCoord2f(s1, t0);
    glVertex2f(640.0f * s1, 480.0f * (1.0f - t0));
    glTexCoord2f(s1, t1);
    glVertex2f(640.0f * s1, 480.0f * (1.0f - t1));
}

// The bound sum texture over the viewport's lit tiles only: adding black changes nothing. Each run
// of lit tiles along a row is one quad.
void litTilesQuads(const GlowLitTiles& lit) {
    glBegin(GL_QUADS);
    for (int row = 0; row < kGlowTiles; ++row) {
        int column = 0;
        while (column < kGlowTiles) {
            if (!lit[static_cast<std::size_t>(row) * kGlowTiles + column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < kGlowTiles && lit[static_cast<std::size_t>(row) * kGlowTiles + column]) {
                ++column;
            }
            overlayPart(first * kGlowTile, column * kGlowTile, row * kGlowTile, (row + 1) * kGlowTile);
        }
    }
    glEnd();
}

GLuint makeTexture(GLint components, GLenum format, GLint filter) {
    const std::vector<GLubyte> zeros(
        static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize * components, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, components, kGlowTextureSize, kGlowTextureSize, 0, format,
                 GL_UNSIGNED_BYTE, zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return texture;
}

void deleteTexture(GLuint* texture) {
    if (*texture != 0) {
        glDeleteTextures(1, texture);
        *texture = 0;
    }
}

// The texture's texels, one byte each, the bottom row first; the texture is left bound.
void uploadGlowTexture(GLuint texture, const unsigned char* texels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kGlowTextureSize, kGlowTextureSize, GL_LUMINANCE,
                    GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

bool glowExtensionsPresent(const char* extensions) {
    if (extensions == nullptr) {
        return false;
    }
    // Drivers that offer both of these have been fast enough for the extra pass.
    return std::strstr(extensions, "GL_EXT_compiled_vertex_array") != nullptr &&
           std::strstr(extensions, "GL_ARB_multitexture") != nullptr;
}

void pushOverlayProjection() {
    pushFlatProjection(0.0, 640.0, 480.0, 0.0);
}

void popOverlayProjection() {
    popProjection();
}

void Kaleidoscope::setUpGlow() {
    glowSupported = glowExtensionsPresent(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    if (!glowSupported) {
        // Any earlier name belonged to an earlier window's context.
        glowTexture = 0;
        return;
    }
    glowSumTexture = makeTexture(1, GL_LUMINANCE, GL_LINEAR);
    glowCopyPixels.assign(static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize, 0);
    glowSumPixels.assign(glowCopyPixels.size(), 0);
    // Made last, so it is the one left bound. Each frame's copy goes into its red, green and blue.
    glowTexture = makeTexture(4, GL_RGBA, GL_LINEAR);
}

void Kaleidoscope::deleteGlow() {
    // The shell ends the scene before its window, so the context that made the textures is current.
    deleteTexture(&glowTexture);
    deleteTexture(&glowSumTexture);
}

bool Kaleidoscope::glowActive() const {
    // A viewport smaller than the copy would feed pixels from outside it into the texture, which
    // hold no defined values or another monitor's figure; such a viewport goes without glow.
    return glowSupported && !glowOff && activeViewport.width >= kGlowTextureSize &&
           activeViewport.height >= kGlowTextureSize;
}

void Kaleidoscope::captureGlow(const MirrorWedge& wedge) {
    drawFigure(wedge, glowCopyPass(activeViewport));
    glViewport(activeViewport.x, activeViewport.y, activeViewport.width, activeViewport.height);
    glowCopyWaiting = true;
}

void Kaleidoscope::readGlowCopy() {
    if (!glowCopyWaiting) {
        return;
    }
    glowCopyWaiting = false;
    const SceneViewport corner = glowCopyPass(activeViewport).target();
    // The copy is grey: its red is all of it, as a luminance texture takes it from the picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(corner.x, corner.y, corner.width, corner.height, GL_RED, GL_UNSIGNED_BYTE,
                 glowCopyPixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The small copy never reaches the screen. The frame's clear has wiped the rest of the buffer
    // and only this view was drawn on since, so the corner alone is wiped again; the figures
    // already drawn on other monitors stay.
    glPushAttrib(GL_SCISSOR_BIT);
    glScissor(corner.x, corner.y, corner.width, corner.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    uploadGlowTexture(glowTexture, glowCopyPixels.data());
    sumGlowLayers(glowCopyPixels.data(), kGlowLayers, kGlowStep);
}

void beginGlowOverlay(GLuint texture) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void endGlowOverlay() {
    // The designed state after the glow; without a depth buffer the test passes every fragment.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Kaleidoscope::sumGlowLayers(const unsigned char* copy, int layers, float step) {
    sumGlowLayersOf(copy, layers, step, glowSumPixels.data());
    uploadGlowTexture(glowSumTexture, glowSumPixels.data());
    for (int row = 0; row < kGlowTiles; ++row) {
        for (int column = 0; column < kGlowTiles; ++column) {
            glowLitTiles[static_cast<std::size_t>(row) * kGlowTiles + column] =
                tileLitInSum(glowSumPixels.data(), column, row);
        }
    }
}

void Kaleidoscope::drawGlow() {
    // The sum already carries the layers' strengths: its grey texels are added as they are. Mesa's
    // software rasteriser adds a replacing texture faster than a modulated one.
    beginGlowOverlay(glowSumTexture);
    pushOverlayProjection();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE, GL_ONE);
    litTilesQuads(glowLitTiles);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    popOverlayProjection();
    endGlowOverlay();
}
