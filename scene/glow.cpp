// The glow: a 128 x 128 luminance copy of each frame's figure, laid back over the picture in
// twelve additive layers, each a little larger and fainter than the one before.
//
// The layers are magnified copies of one small, smooth picture, so their sum is as smooth: it is
// summed once at the copy's size, in a corner of the back buffer, and that sum is laid over the
// picture as a single layer, only where the sum is not black. On a software rasteriser this is at
// most one full-screen pass instead of twelve. The sum of non-negative layers stays below half of
// full brightness, so the saturating additions give the same result summed first.
#include "scene/glow.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "scene/pushed_projection.h"
#include "scene/scene_state.h"

namespace {

// One full-viewport quad showing the texture from s to 1 - s in both directions; t = 1 - s at the
// top keeps it upright. The corners run counter-clockwise on the screen, so culling keeps it.
void overlayQuad(float s) {
    glTexCoord2f(s, 1.0f - s);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s, s);
    glVertex2f(0.0f, 480.0f);
    glTexCoord2f(1.0f - s, s);
    glVertex2f(640.0f, 480.0f);
    glTexCoord2f(1.0f - s, 1.0f - s);
    glVertex2f(640.0f, 0.0f);
}

// The whole bound texture over the viewport at full strength.
void wholeTextureQuad() {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    overlayQuad(0.0f);
    glEnd();
}

// The sum is laid over in tiles of this many texels square, and only where it is not black.
constexpr int kGlowTile = 8;
constexpr int kGlowTiles = kGlowTextureSize / kGlowTile;

int wrapTexel(int texel) {
    return (texel + kGlowTextureSize) % kGlowTextureSize;
}

// True when a sample anywhere in the tile can read a texel above zero. Linear filtering reads the
// texels next to the one under the sample, so the tile's own texels and one more on every side
// count; beyond the texture's edges it repeats.
bool tileLit(const unsigned char* sum, int column, int row) {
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
void litTilesQuads(const unsigned char* sum) {
    glBegin(GL_QUADS);
    for (int row = 0; row < kGlowTiles; ++row) {
        int column = 0;
        while (column < kGlowTiles) {
            if (!tileLit(sum, column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < kGlowTiles && tileLit(sum, column, row)) {
                ++column;
            }
            overlayPart(first * kGlowTile, column * kGlowTile, row * kGlowTile, (row + 1) * kGlowTile);
        }
    }
    glEnd();
}

GLuint makeTexture(GLint components, GLenum format, GLint filter) {
    const std::vector<GLubyte> zeros(static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize * 4, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, components, kGlowTextureSize, kGlowTextureSize, 0, format,
                 GL_UNSIGNED_BYTE, zeros.data());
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
    // In colour, with an alpha of its own, so that its texels can go on the picture as they are.
    glowSumTexture = makeTexture(4, GL_RGBA, GL_LINEAR);
    glowSumPixels.assign(static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize, 0);
    // Put back texel for pixel: every colour bit, no filtering.
    glowCornerTexture = makeTexture(4, GL_RGBA, GL_NEAREST);
    // Made last, so it is the one left bound.
    glowTexture = makeTexture(4, GL_RGBA, GL_LINEAR);
}

void Kaleidoscope::deleteGlow() {
    // The shell ends the scene before its window, so the context that made the textures is current.
    deleteTexture(&glowTexture);
    deleteTexture(&glowSumTexture);
    deleteTexture(&glowCornerTexture);
}

bool Kaleidoscope::glowActive() const {
    // A viewport smaller than the copy would feed pixels from outside it into the texture, which
    // hold no defined values or another monitor's figure; such a viewport goes without glow.
    return glowSupported && !glowOff && activeViewport.width >= kGlowTextureSize &&
           activeViewport.height >= kGlowTextureSize;
}

void Kaleidoscope::captureGlow(const MirrorWedge& wedge) {
    const FigurePass pass = glowCopyPass(activeViewport);
    drawFigure(wedge, pass);
    const SceneViewport corner = pass.target();
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, corner.x, corner.y, corner.width, corner.height, 0);
    // The small copy never reaches the screen. The frame's clear has wiped the rest of the buffer
    // and only this viewport's corner was drawn on since, so the corner alone is wiped again; the
    // figures already drawn on other monitors stay.
    glScissor(corner.x, corner.y, corner.width, corner.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const SceneViewport& view = pass.view;
    glViewport(view.x, view.y, view.width, view.height);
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

void drawGlowLayers(int layers, float step) {
    glBegin(GL_QUADS);
    float s = 0.0f;
    float alpha = 0.075f;
    const float alphaStep = 0.075f / static_cast<float>(layers);
    for (int layer = 0; layer < layers; ++layer) {
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        overlayQuad(s);
        s += step;
        alpha -= alphaStep;
    }
    glEnd();
}

void Kaleidoscope::sumGlowLayers(const SceneViewport& corner, int layers, float step) {
    glViewport(corner.x, corner.y, corner.width, corner.height);
    glScissor(corner.x, corner.y, corner.width, corner.height);
    glEnable(GL_SCISSOR_TEST);
    // Black, as the frame clears to, so that the corner holds the layers alone.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    drawGlowLayers(layers, step);
    glBindTexture(GL_TEXTURE_2D, glowSumTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, corner.x, corner.y, corner.width, corner.height);
    // The copy is grey: its red is the sum.
    glReadPixels(corner.x, corner.y, corner.width, corner.height, GL_RED, GL_UNSIGNED_BYTE,
                 glowSumPixels.data());
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, glowCornerTexture);
    wholeTextureQuad();
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void Kaleidoscope::drawGlow(int layers, float step) {
    // The picture already fills the view, so the summing borrows the view's lower-left corner, the
    // size of the glow's copy, and puts the picture's pixels back afterwards.
    const SceneViewport& view = activeViewport;
    const SceneViewport corner = glowCopyPass(view).target();
    beginGlowOverlay(glowCornerTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, corner.x, corner.y, corner.width, corner.height);
    pushOverlayProjection();
    sumGlowLayers(corner, layers, step);
    glViewport(view.x, view.y, view.width, view.height);

    // The sum already carries the layers' strengths: its grey texels are added as they are. Mesa's
    // software rasteriser adds a replacing texture faster than a modulated one.
    glBindTexture(GL_TEXTURE_2D, glowSumTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE, GL_ONE);
    litTilesQuads(glowSumPixels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    popOverlayProjection();
    endGlowOverlay();
}
