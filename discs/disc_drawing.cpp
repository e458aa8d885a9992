// The disc layer on screen: the GL state around a drawing pass, the still logo strip, the slow
// turn of the figure, and each disc as one textured square or an open box of four.
#include "discs/disc_drawing.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/gl.h"
#include "discs/disc.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"

namespace {

struct FaceCorner {
    float x;
    float y;
    float z;
};

// Back faces are culled, so these windings decide what shows: both z faces wind counter-clockwise
// seen from +z, both x faces counter-clockwise seen from -x.
constexpr FaceCorner kFaces[4][4] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
    {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};

// Four pulses per life, the first at birth.
constexpr float kPulseRate = 25.132f;

// A disc lies this far beyond a clip plane before it counts as cut away: far more than the
// rounding of GL's own transform, which places the corners a second time.
constexpr double kClipMargin = 1e-3;

// True when every corner lies on the side of the plane that clipping removes.
bool allOutside(const DiscVertex* vertices, int count, const double* plane) {
    for (int i = 0; i < count; ++i) {
        const DiscVertex& p = vertices[i];
        if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] >= -kClipMargin) {
            return false;
        }
    }
    return true;
}

GLuint textureOf(const MaskSet* masks, const MaskImage MaskSet::*mask) {
    return masks != nullptr ? (masks->*mask).textureName : 0;
}

}  // namespace

float logoShade(double sceneTime) {
    return static_cast<float>((std::cos(sceneTime * 0.1) + 1.0) * 0.5);
}

float figureTurn(double sceneTime) {
    return static_cast<float>(-std::fmod(sceneTime, 360.0));
}

void setDiscLayerState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void drawLogoStrip(GLuint texture, float shade) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPushMatrix();
    glTranslatef(kLogoCentreX, kLogoCentreY, 0.0f);
    glColor4f(shade, shade, 1.0f - shade, 0.1f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-kLogoHalfWidth, -kLogoHalfHeight, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(kLogoHalfWidth, -kLogoHalfHeight, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(kLogoHalfWidth, kLogoHalfHeight, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-kLogoHalfWidth, kLogoHalfHeight, 0.0f);
    glEnd();
    glPopMatrix();
}

void drawDiscQuad(const DiscQuad& quad) {
    glPushMatrix();
    glTranslatef(quad.translate[0], quad.translate[1], quad.translate[2]);
    glRotatef(quad.turn, 0.0f, 0.0f, 1.0f);
    glScalef(quad.scale, quad.scale, 1.0f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor4f(quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
    for (int face = 0; face < quad.faces; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const FaceCorner& vertex = kFaces[face][corner];
            glTexCoord2f(quad.texU[corner], quad.texV[corner]);
            glVertex3f(vertex.x, vertex.y, vertex.z);
        }
    }
    glEnd();
    glPopMatrix();
}

int outlineLevel(const MaskSampling& sampling, float scale, double distance) {
    if (sampling.outlines == nullptr || scale <= 0.0f || distance <= 0.0) {
        return kOutlineLevels;
    }
    // Linear mipmapping blends the level of the face's scale with the next one up; half a level
    // more allows for the driver's estimate of that scale.
    const double texels = sampling.texelsPerPixel * distance / scale;
    const int level = static_cast<int>(std::floor(std::log2(texels) + 0.5)) + 1;
    return std::max(0, std::min(level, kOutlineLevels));
}

namespace {

// The corner of a face at fractions (a, b) of its way from corner 0 to corners 1 and 3.
DiscVertex faceVertex(const DiscVertex* corners, float a, float b) {
    const DiscVertex& o = corners[0];
    const DiscVertex& x = corners[1];
    const DiscVertex& y = corners[3];
    return {o.u + a * (x.u - o.u) + b * (y.u - o.u), o.v + a * (x.v - o.v) + b * (y.v - o.v),
            o.x + a * (x.x - o.x) + b * (y.x - o.x), o.y + a * (x.y - o.y) + b * (y.y - o.y),
            o.z + a * (x.z - o.z) + b * (y.z - o.z)};
}

// The octagon as three quads of its corners: 0123, 0347 and 7456.
constexpr int kOctagonQuads[12] = {0, 1, 2, 3, 0, 3, 4, 7, 7, 4, 5, 6};

int placeOutlinedFace(const DiscVertex* corners, const CellOutline& outline, DiscVertex* out) {
    if (outline.empty) {
        return 0;
    }
    for (int k = 0; k < 12; ++k) {
        const int corner = kOctagonQuads[k];
        out[k] = faceVertex(corners, outline.a[corner], outline.b[corner]);
    }
    return 12;
}

}  // namespace

bool placeDisc(const DiscQuad& quad, const MaskSampling& sampling, const double* plane0, const double* plane1,
               PlacedDisc* placed) {
    // The steps drawDiscQuad hands to GL's matrices: scale, turn about z, then translate.
    const double radians = quad.turn * kRadiansPerDegree;
    const float c = static_cast<float>(std::cos(radians)) * quad.scale;
    const float s = static_cast<float>(std::sin(radians)) * quad.scale;
    int count = 0;
    for (int face = 0; face < quad.faces; ++face) {
        DiscVertex corners[4];
        for (int corner = 0; corner < 4; ++corner) {
            const FaceCorner& vertex = kFaces[face][corner];
            corners[corner] = {quad.texU[corner], quad.texV[corner],
                               quad.translate[0] + c * vertex.x - s * vertex.y,
                               quad.translate[1] + s * vertex.x + c * vertex.y, quad.translate[2] + vertex.z};
        }
        // Only the two faces across z look at the eye, each at one distance and so one mip level;
        // the side faces of a box are seen at a slant and drawn whole.
        const int level =
            face < 2 ? outlineLevel(sampling, quad.scale, kEyeDistance - corners[0].z) : kOutlineLevels;
        if (level < kOutlineLevels) {
            count += placeOutlinedFace(corners, sampling.outlines[level], &placed->vertices[count]);
        } else {
            std::copy(corners, corners + 4, &placed->vertices[count]);
            count += 4;
        }
    }
    placed->vertexCount = count;
    if ((plane0 != nullptr && allOutside(placed->vertices, count, plane0)) ||
        (plane1 != nullptr && allOutside(placed->vertices, count, plane1))) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        placed->color[k] = quad.color[k];
    }
    return true;
}

namespace {

void drawPlaced(const PlacedDisc* discs, int count, bool coverage) {
    // One batch: on a software rasteriser every separate draw costs far more than its few quads.
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const PlacedDisc& disc = discs[i];
        if (coverage) {
            glColor4f(1.0f, 1.0f, 1.0f, disc.color[3]);
        } else {
            glColor4f(disc.color[0], disc.color[1], disc.color[2], disc.color[3]);
        }
        for (int v = 0; v < disc.vertexCount; ++v) {
            const DiscVertex& vertex = disc.vertices[v];
            glTexCoord2f(vertex.u, vertex.v);
            glVertex3f(vertex.x, vertex.y, vertex.z);
        }
    }
    glEnd();
}

}  // namespace

void drawPlacedDiscs(const PlacedDisc* discs, int count) {
    drawPlaced(discs, count, false);
}

void drawPlacedDiscCoverage(const PlacedDisc* discs, int count) {
    drawPlaced(discs, count, true);
}

void DiscField::drawLogo() const {
    setDiscLayerState();
    drawLogoStrip(textureOf(masks.get(), &MaskSet::logoMask), logoShade(scene->sceneTime));
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void DiscField::beginDraw(bool withLogo) {
    if (withLogo) {
        // Drawn before the turn, so the strip stands still while the figure rotates.
        drawLogo();
    }
    setDiscLayerState();
    glBindTexture(GL_TEXTURE_2D, discTexture());
    glPushMatrix();
    glRotatef(figureTurn(scene->sceneTime), 0.0f, 0.0f, 1.0f);
}

int DiscField::placeDiscs(const double* plane0, const double* plane1, float pixelsPerUnit,
                          PlacedDisc* placed) const {
    if (discs == nullptr) {
        return 0;
    }
    const std::vector<CellOutline>* outlines = masks != nullptr ? &masks->discMask.cellOutlines : nullptr;
    // A disc of scale 1 spans two units, which its cell's texels cover.
    const float texelsPerPixel =
        pixelsPerUnit > 0.0f ? static_cast<float>(kCellPixels) / (2.0f * pixelsPerUnit) : 0.0f;
    int count = 0;
    for (int i = 0; i < kDiscCount; ++i) {
        const std::size_t first = static_cast<std::size_t>(discs[i].image) * kOutlineLevels;
        const bool outlined =
            outlines != nullptr && discs[i].image >= 0 && first + kOutlineLevels <= outlines->size();
        const MaskSampling sampling{outlined ? &(*outlines)[first] : nullptr, texelsPerPixel};
        count += placeDisc(discs[i].quad(), sampling, plane0, plane1, &placed[count]) ? 1 : 0;
    }
    return count;
}

unsigned int DiscField::discTexture() const {
    return textureOf(masks.get(), &MaskSet::discMask);
}

bool DiscField::shapedByAlpha() const {
    return masks == nullptr || masks->discMask.textureName == 0 || masks->discMask.bitsPerPixel != 24;
}

void DiscField::endDraw() {
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

DiscQuad Disc::quad() const {
    const float pulse = (std::cos(life * kPulseRate) + 1.0f) * 0.5f;
    // The cell's first image row goes to the top edge (y = +1), so the shape stands upright.
    return {{position.x, position.y, position.z},
            -angle,
            size,
            {baseColor[0] + pulse * colorDelta[0], baseColor[1] + pulse * colorDelta[1],
             baseColor[2] + pulse * colorDelta[2], baseColor[3] + pulse * colorDelta[3]},
            {cellU, cellU + cellWidth, cellU + cellWidth, cellU},
            {cellV + cellHeight, cellV + cellHeight, cellV, cellV},
            (boxFlag & 1) != 0 ? 4 : 1};
}

void Disc::draw() const {
    drawDiscQuad(quad());
}
