// The glow: a 128 x 128 luminance copy of each frame's figure, laid back over the picture in
// twelve additive layers, each a little larger and fainter than the one before.
//
// The layers are magnified copies of one small, smooth picture, so their sum is as smooth: it is
// summed once at the copy's size, in the view's corner right after the copy was taken there and
// before the picture is drawn, and that sum is laid over the picture as a single layer, only where
// the sum can be lit. On a software rasteriser this is at most one full-screen pass instead of
// twelve. The sum of non-negative layers stays below half of full brightness, so the saturating
// additions give the same result summed first.
//
// Where the sum can be lit follows from where the copy can be: within the discs' reach of the
// centre, which every layer magnifies by at most the last layer's zoom. That is cheap to know, but
// the discs usually reach beyond the view, and then every tile is lit. On large views, where the
// overlay's fill outweighs the driver finishing what it was given, the sum is read back instead and
// only the tiles it lights are laid.
#include "scene/glow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/gl.h"
#include "discs/disc_field.h"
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

constexpr int kGlowTiles = kGlowTextureSize / kGlowTile;

// Texels of slack around a lit region: one for the rasterised edge, one for each linear filter
// that reads the texel beyond (the copy's into the layers, the sum's onto the picture).
constexpr double kLitSlack = 3.0;

// True when a sample anywhere in the tile can read a lit texel of the sum, which is lit only within
// `reach` (half-axes in texels) of the texture's centre. Beyond the texture's edges the filter
// repeats it, so a lit region that comes near an edge lights every tile.
bool tileLit(const GlowReach& reach, int column, int row) {
    const double centre = 0.5 * kGlowTextureSize;
    const double halfX = reach.across + kLitSlack;
    const double halfY = reach.up + kLitSlack;
    if (halfX >= centre - 1.0 || halfY >= centre - 1.0) {
        return true;
    }
    const double nearestX = std::max({column * kGlowTile - centre, 0.0, centre - (column + 1) * kGlowTile});
    const double nearestY = std::max({row * kGlowTile - centre, 0.0, centre - (row + 1) * kGlowTile});
    const double x = nearestX / halfX;
    const double y = nearestY / halfY;
    return x * x + y * y <= 1.0;
}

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
            if (!lit[static_cast<std::size_t>(row * kGlowTiles + column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < kGlowTiles && lit[static_cast<std::size_t>(row * kGlowTiles + column)]) {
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

bool glowSumReadBack(int viewWidth, int viewHeight) {
    return static_cast<long>(viewWidth) * viewHeight >= kGlowReadBackPixels;
}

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
    // Made last, so it is the one left bound.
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
    const FigurePass pass = glowCopyPass(activeViewport);
    drawFigure(wedge, pass);
    const SceneViewport corner = pass.target();
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, corner.x, corner.y, corner.width, corner.height, 0);
    glowCopyReach = figureReach(pass);
    sumGlowLayers(kGlowLayers, kGlowStep);
}

GlowReach Kaleidoscope::figureReach(const FigurePass& pass) const {
    // Every copy of the figure lies within the reach of the discs it is drawn from, all of them
    // when the figure is drawn uncut; the projection shows one unit either side of the centre at
    // unit distance vertically, and the view's aspect ratio's share of that across.
    const double reach = discField->reachAtUnitDistance();
    const SceneViewport target = pass.target();
    const double aspect =
        pass.view.height > 0 ? static_cast<double>(pass.view.width) / pass.view.height : 1.0;
    return {reach * 0.5 * target.width / aspect, reach * 0.5 * target.height};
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

void Kaleidoscope::sumGlowLayers(int layers, float step) {
    // The view's corner held the copy and nothing else yet: the picture is drawn after.
    const SceneViewport& view = activeViewport;
    const SceneViewport corner = glowCopyPass(view).target();
    glViewport(corner.x, corner.y, corner.width, corner.height);
    glScissor(corner.x, corner.y, corner.width, corner.height);
    glEnable(GL_SCISSOR_TEST);
    // Black, so that the corner holds the layers alone; the wipe after uses the frame's colour.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    beginGlowOverlay(glowTexture);
    pushOverlayProjection();
    drawGlowLayers(layers, step);
    popOverlayProjection();
    glBindTexture(GL_TEXTURE_2D, glowSumTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, corner.x, corner.y, corner.width, corner.height);
    const bool readBack = glowSumReadBack(view.width, view.height);
    if (readBack) {
        // The sum is grey: its red is all of it.
        glReadPixels(corner.x, corner.y, corner.width, corner.height, GL_RED, GL_UNSIGNED_BYTE,
                     glowSumPixels.data());
    }
    // The small copy and its sum never reach the screen. The frame's clear has wiped the rest of
    // the buffer and only this view's corner was drawn on since, so the corner alone is wiped
    // again; the figures already drawn on other monitors stay.
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    endGlowOverlay();
    glViewport(view.x, view.y, view.width, view.height);

    // Layer k stretches the copy's central part from k * step to 1 - k * step over the whole sum,
    // magnifying what is lit by 1 / (1 - 2 k step); the last layer the most.
    const float last = static_cast<float>(std::max(layers - 1, 0)) * step;
    const double zoom = last < 0.5f ? 1.0 / (1.0 - 2.0 * last) : HUGE_VAL;
    const GlowReach sumReach{glowCopyReach.across * zoom, glowCopyReach.up * zoom};
    for (int row = 0; row < kGlowTiles; ++row) {
        for (int column = 0; column < kGlowTiles; ++column) {
            glowLitTiles[static_cast<std::size_t>(row * kGlowTiles + column)] =
                readBack ? tileLitInSum(glowSumPixels.data(), column, row) : tileLit(sumReach, column, row);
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
