// The mirrored figure from one wedge drawn once. Every copy of the wedge is the same picture turned
// about the centre or mirrored, and on a software rasteriser filling the discs of every copy is
// most of a frame; filling them once and laying the result around the centre costs about one
// textured pass over the viewport instead.
//
// The wedge is drawn into the viewport's lower-left corner, which the frame has cleared, turned so
// that its first side runs along the bottom, a few pixels in from the corner and past both sides,
// where the copies' filtering reads. It is drawn in colour and, where some copy goes over anything
// but black, in white (its coverage); each is copied into a texture and the corner cleared again.
// Each copy is then one textured triangle. Over black it simply replaces what is there; over the
// logo, or over an earlier copy where the last copies overlap the first, it goes as its discs
// would: what lies under it is dimmed by its coverage, then its colours are added.
//
// The glow's copy of the figure squeezes it into a square of pixels, so its copies are not turned
// images of one another; but each is still the same picture, turned and then squeezed, which a
// textured triangle draws as well. There the wedge is drawn small, with square pixels as many per
// unit as the squeezed copy's, and laid squeezed.
#include "scene/wedge_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/angles.h"
#include "discs/disc_drawing.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/wedge_clipping.h"

namespace {

// Pixels between the viewport's corner and the wedge's apex, and drawn past each side: linear
// filtering reads a texel beyond where a copy ends.
constexpr int kApexInset = 3;
constexpr double kSideMargin = 2.0;
// Viewports less high than this draw every copy.
constexpr int kSmallestWedgeImageViewport = 480;

int powerOfTwoAtLeast(int n) {
    int power = 1;
    while (power < n) {
        power *= 2;
    }
    return power;
}

GLuint makeTexture(GLint internalFormat, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The copies read only texels of the drawn corner, a few pixels in from every edge of the
    // texture, so the wrap mode never shows. It stays GL's default, repeat: Mesa's software
    // rasteriser filters 8-bit textures that repeat on its fast path, and those that clamp on a
    // slower, general one.
    return name;
}

// How far from the centre, in pixels, any of the discs reaches on the screen: the copies lie
// within that circle, and the frame stays black beyond it.
double discsReach(const PlacedDisc* placed, int count, double pixelsPerUnitAtEye) {
    double reach = 0.0;
    for (int i = 0; i < count; ++i) {
        for (int v = 0; v < placed[i].vertexCount; ++v) {
            const DiscVertex& vertex = placed[i].vertices[v];
            const double distance = kEyeDistance - vertex.z;
            if (distance <= 1.0) {
                return HUGE_VAL;  // at the near plane or behind it: assume it reaches everywhere
            }
            reach = std::max(reach, std::hypot(vertex.x, vertex.y) * pixelsPerUnitAtEye / distance);
        }
    }
    return reach;
}

// How the wedge's pixels map to the viewport's. The wedge is drawn with square pixels, `wedge` of
// them per unit at unit distance from the eye; the viewport's pixels may be wider or taller (the
// glow's squeezed copy of the figure), `across` and `up` of them per unit.
struct PixelScale {
    double wedge;
    double across;
    double up;
};

// Where the wedge lies in the corner: its apex, in pixels from the viewport's lower-left corner,
// how far its triangles reach from the apex, and the corner's size.
struct WedgeCorner {
    double apexX;
    double apexY;
    double reach;
    int width;
    int height;
};

// The triangles reach as far as the discs do, or the viewport's farthest corner, between their
// sides; only a wedge narrower than a right angle fits the corner this way, as every
// configuration's is. The wedge is drawn in the area's corner with its apex at the centre of a
// viewport of `scratch` pixels, which falls between pixels, or on one's middle for an odd size.
bool placeWedgeCorner(const SceneViewport& area, const SceneViewport& view, const SceneViewport& scratch,
                      const PixelScale& scale, float angleDegrees, double discs, WedgeCorner* corner) {
    if (angleDegrees <= 0.0f || angleDegrees >= 90.0f) {
        return false;
    }
    const double angle = angleDegrees * kRadiansPerDegree;
    corner->apexX = kApexInset + (scratch.width % 2) * 0.5;
    corner->apexY = kApexInset + (scratch.height % 2) * 0.5;
    const double farthest =
        0.5 * std::hypot(view.width * scale.wedge / scale.across, view.height * scale.wedge / scale.up);
    const double radius = std::min(discs, farthest);
    corner->reach = radius / std::cos(angle * 0.5) + 1.0;
    corner->width = static_cast<int>(std::ceil(corner->apexX + corner->reach + kSideMargin)) + 1;
    corner->height =
        static_cast<int>(std::ceil(corner->apexY + corner->reach * std::sin(angle) + kSideMargin)) + 1;
    return corner->width <= area.width && corner->height <= area.height;
}

// The logo strip's pixels in the viewport, a pixel wider all round, within the viewport.
PixelBox logoBox(const SceneViewport& area, double pixelsPerUnitAtEye) {
    const double scale = pixelsPerUnitAtEye / kEyeDistance;
    const double centreX = area.width * 0.5 + kLogoCentreX * scale;
    const double centreY = area.height * 0.5 + kLogoCentreY * scale;
    return {std::max(static_cast<int>(std::floor(centreX - kLogoHalfWidth * scale)) - 1, 0),
            std::max(static_cast<int>(std::floor(centreY - kLogoHalfHeight * scale)) - 1, 0),
            std::min(static_cast<int>(std::ceil(centreX + kLogoHalfWidth * scale)) + 1, area.width),
            std::min(static_cast<int>(std::ceil(centreY + kLogoHalfHeight * scale)) + 1, area.height)};
}

// How near to the viewport's centre the box comes, and how far from it it reaches.
double nearestDistance(const PixelBox& box, const SceneViewport& area) {
    const double centreX = area.width * 0.5;
    const double centreY = area.height * 0.5;
    return std::hypot(std::max({box.left - centreX, 0.0, centreX - box.right}),
                      std::max({box.bottom - centreY, 0.0, centreY - box.top}));
}

double farthestDistance(const PixelBox& box, const SceneViewport& area) {
    const double centreX = area.width * 0.5;
    const double centreY = area.height * 0.5;
    return std::hypot(std::max(std::fabs(box.left - centreX), std::fabs(box.right - centreX)),
                      std::max(std::fabs(box.bottom - centreY), std::fabs(box.top - centreY)));
}

// The part of the corner whose coverage the logo's box needs: every copy's pixels at the box's
// distances from the centre, with the filter's reach and the side margins around them.
PixelBox logoDistances(const SceneViewport& area, const PixelBox& logo, const WedgeCorner& corner,
                       float angleDegrees) {
    const double nearest = nearestDistance(logo, area);
    const double farthest = farthestDistance(logo, area);
    const double angle = angleDegrees * kRadiansPerDegree;
    constexpr int kBorder = 3;
    return {std::max(static_cast<int>(std::floor(corner.apexX + nearest * std::cos(angle))) - kBorder, 0), 0,
            std::min(static_cast<int>(std::ceil(corner.apexX + farthest)) + kBorder, corner.width),
            std::min(static_cast<int>(std::ceil(corner.apexY + farthest * std::sin(angle))) + kBorder,
                     corner.height)};
}

// One copy's triangle: the apex and the ends of its sides at `first` and `second` (screen
// directions, radians), drawn from the wedge's sides at 0 and at its angle.
void copyTriangle(const WedgeImage& image, const WedgeCorner& corner, const PixelScale& scale, double angle,
                  double centreX, double centreY, double first, double second) {
    const auto texel = [&](double radius, double direction) {
        glTexCoord2d((corner.apexX + radius * std::cos(direction)) / image.textureWidth,
                     (corner.apexY + radius * std::sin(direction)) / image.textureHeight);
    };
    const double across = corner.reach * scale.across / scale.wedge;
    const double up = corner.reach * scale.up / scale.wedge;
    texel(0.0, 0.0);
    glVertex2d(centreX, centreY);
    texel(corner.reach, 0.0);
    glVertex2d(centreX + across * std::cos(first), centreY + up * std::sin(first));
    texel(corner.reach, angle);
    glVertex2d(centreX + across * std::cos(second), centreY + up * std::sin(second));
}

// The wedge into the image's textures, from the area's corner, its coverage only in the
// `coverage` part of the corner (none when empty): drawn through `scratch` with the figure's
// centre on the apex, `turn` degrees back so that the wedge's first side runs along the bottom.
void captureWedge(DiscField& discField, float turn, const MirrorWedge& wedge, const WedgeImage& image,
                  const SceneViewport& area, const SceneViewport& scratch, const PixelScale& scale,
                  const WedgeCorner& corner, const PixelBox& coverage, const PlacedDisc* placed, int count) {
    glViewport(area.x + kApexInset - scratch.width / 2, area.y + kApexInset - scratch.height / 2,
               scratch.width, scratch.height);
    const bool ownProjection = scratch.width != area.width || scratch.height != area.height;
    if (ownProjection) {
        // The scene's projection, at the wedge's square pixels in a viewport of another shape.
        const double halfWidth = 0.5 * scratch.width / scale.wedge;
        const double halfHeight = 0.5 * scratch.height / scale.wedge;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0, 20.0);
        glMatrixMode(GL_MODELVIEW);
    }
    glScissor(area.x, area.y, corner.width, corner.height);
    glEnable(GL_SCISSOR_TEST);
    // The sides' planes moved out by the margin, in units of the figure's plane.
    const double margin = kSideMargin * kEyeDistance / scale.wedge;
    const double plane0[4] = {wedge.clipPlane0[0], wedge.clipPlane0[1], 0.0, margin};
    const double plane1[4] = {wedge.clipPlane1[0], wedge.clipPlane1[1], 0.0, margin};

    glPushMatrix();
    // The figure's turn and this together leave the wedge's first side, straight down among the
    // discs, running along the bottom.
    glRotatef(90.0f - turn, 0.0f, 0.0f, 1.0f);
    discField.beginDraw(false);
    glEnable(GL_CLIP_PLANE0);
    glEnable(GL_CLIP_PLANE1);
    clipWedgeCopy(GL_CCW, plane0, plane1);
    GLint discTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &discTexture);

    drawPlacedDiscs(placed, count);
    glBindTexture(GL_TEXTURE_2D, image.colour);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area.x, area.y, corner.width, corner.height);
    glClear(GL_COLOR_BUFFER_BIT);

    if (coverage.right > coverage.left && coverage.top > coverage.bottom) {
        const int x = area.x + coverage.left;
        const int y = area.y + coverage.bottom;
        const int coverageWidth = coverage.right - coverage.left;
        const int coverageHeight = coverage.top - coverage.bottom;
        glScissor(x, y, coverageWidth, coverageHeight);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(discTexture));
        drawPlacedDiscCoverage(placed, count);
        glBindTexture(GL_TEXTURE_2D, image.coverage);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, coverage.left, coverage.bottom, x, y, coverageWidth,
                            coverageHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    endWedgeClipping();
    discField.endDraw();
    glPopMatrix();
    glDisable(GL_SCISSOR_TEST);
    if (ownProjection) {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
}

}  // namespace

bool fitWedgeImage(WedgeImage* image, int width, int height) {
    if (image->colour != 0 && width <= image->textureWidth && height <= image->textureHeight) {
        return true;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int textureWidth = powerOfTwoAtLeast(std::max(width, image->textureWidth));
    const int textureHeight = powerOfTwoAtLeast(std::max(height, image->textureHeight));
    if (textureWidth > largest || textureHeight > largest) {
        return false;
    }
    deleteWedgeImage(image);
    image->colour = makeTexture(GL_RGB8, textureWidth, textureHeight);
    image->coverage = makeTexture(GL_INTENSITY8, textureWidth, textureHeight);
    image->textureWidth = textureWidth;
    image->textureHeight = textureHeight;
    return true;
}

void deleteWedgeImage(WedgeImage* image) {
    if (image->colour != 0) {
        glDeleteTextures(1, &image->colour);
        glDeleteTextures(1, &image->coverage);
    }
    *image = WedgeImage{};
}

bool Kaleidoscope::drawFigureFromWedgeImage(const MirrorWedge& wedge, bool withLogo, const PlacedDisc* placed,
                                            int count) {
    const SceneViewport& area = activeViewport;
    // A small viewport costs little to fill, and there the turned copies' resampling would show
    // against the finer discs.
    if (drawsEveryCopy || area.height < kSmallestWedgeImageViewport || !discField->shapedByAlpha()) {
        return false;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const SceneViewport view{viewport[0], viewport[1], viewport[2], viewport[3]};
    // The figure's own viewport, or the glow's squeezed copy of it: there the wedge is drawn
    // small, with as many pixels as a copy's own would have, and each copy squeezes it along one
    // direction and stretches it along the other. That comes nearest to drawing every copy's
    // discs squeezed (nearer than the coarser or the finer scale).
    const bool figureSize = view.width == area.width && view.height == area.height;
    // Pixels per unit at unit distance from the eye; the projection shows one unit either side
    // of the centre vertically.
    PixelScale scale{0.0, view.width * 0.5 * area.height / area.width, view.height * 0.5};
    scale.wedge = figureSize ? scale.up : std::sqrt(scale.across * scale.up);
    WedgeImage& image = figureSize ? wedgeImage : glowWedgeImage;
    const double pixelsPerUnitAtEye = 0.5 * area.height;
    const double reach = discsReach(placed, count, scale.wedge);
    // The viewport the wedge is drawn through, centred on its apex in the area's corner: the
    // area's own size, or for the small wedge a square of an even size that holds the corner.
    SceneViewport scratch{area.x, area.y, figureSize ? area.width : 0, figureSize ? area.height : 0};
    WedgeCorner corner{};
    if (!placeWedgeCorner(area, view, scratch, scale, wedge.angle, reach, &corner)) {
        return false;
    }
    if (!figureSize) {
        scratch.width = 2 * std::max(corner.width, corner.height);
        scratch.height = scratch.width;
    }
    if (!fitWedgeImage(&image, corner.width, corner.height)) {
        return false;
    }

    // Where a copy goes over anything but black, what lies under it must be dimmed by its
    // coverage first: over the logo, and where the last copies overlap the first. Only copies
    // whose slot runs past a full turn from the first slot's start overlap.
    const double angle = wedge.angle * kRadiansPerDegree;
    const auto overlapsEarlier = [&wedge](int slot) {
        return static_cast<float>(slot + 2) * wedge.angle > 360.0f + 1e-3f;
    };
    const PixelBox logo = logoBox(area, pixelsPerUnitAtEye);
    const bool overLogo = withLogo && nearestDistance(logo, area) < corner.reach;
    const int lastSlot = wedge.wedgeCount % 2 == 1 ? wedge.wedgeCount - 1 : wedge.wedgeCount - 2;
    const bool overlapping = overlapsEarlier(lastSlot);
    // The coverage of the whole wedge where copies overlap, else of the logo's part at most.
    PixelBox coverage{0, 0, 0, 0};
    if (overlapping) {
        coverage = {0, 0, corner.width, corner.height};
    } else if (overLogo) {
        coverage = logoDistances(area, logo, corner, wedge.angle);
    }
    captureWedge(*discField, figureTurn(sceneTime), wedge, image, area, scratch, scale, corner, coverage,
                 placed, count);
    glViewport(view.x, view.y, view.width, view.height);

    discField->beginDraw(withLogo);
    discField->endDraw();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, view.width, 0.0, view.height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_SCISSOR_BIT);
    // The textures' texels as they are, on both sides of the triangles.
    const auto useCopyState = [] {
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    };
    useCopyState();

    // The directions of the slots' sides, from the first mirrored copy's on: neighbouring copies
    // share the very same corners, so that no pixel between them is left out or drawn twice.
    const double start = (270.0 + figureTurn(sceneTime)) * kRadiansPerDegree;
    std::vector<double>& sides = wedgeSides;
    sides.resize(static_cast<std::size_t>(wedge.wedgeCount) + 2);
    for (std::size_t k = 0; k < sides.size(); ++k) {
        sides[k] = start + (static_cast<double>(k) - 1.0) * angle;
    }
    const double centreX = view.width * 0.5;
    const double centreY = view.height * 0.5;
    // The coverage pass dims what lies under a copy, the colour pass adds the copy's colours.
    const auto usePass = [&image](bool coverage) {
        glBindTexture(GL_TEXTURE_2D, coverage ? image.coverage : image.colour);
        glBlendFunc(coverage ? GL_ZERO : GL_ONE, coverage ? GL_ONE_MINUS_SRC_COLOR : GL_ONE);
    };
    // Each plain copy lies in slot i, then its mirror image in the slot before it, in the order
    // their discs would be drawn; the sides' index is one ahead of the slot's.
    const auto layCopy = [&](int i, int slot) {
        const std::size_t side = static_cast<std::size_t>(i) + 1;
        copyTriangle(image, corner, scale, angle, centreX, centreY, sides[side],
                     slot == i ? sides[side + 1] : sides[side - 1]);
    };
    // Those that overlap copies drawn before them, or those that do not, in one pass.
    const auto layCopies = [&](bool overlappingOnes, bool coverage) {
        usePass(coverage);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < wedge.wedgeCount; i += 2) {
            for (int slot : {i, i - 1}) {
                if (overlapsEarlier(slot) == overlappingOnes) {
                    layCopy(i, slot);
                }
            }
        }
        glEnd();
    };
    // The copies that overlap none drawn before them lie side by side over black, so their order
    // does not matter and they replace what is there, but for the logo: its box is drawn again
    // afterwards, the logo dimmed by every copy's coverage and the copies' colours added to it.
    glDisable(GL_BLEND);
    layCopies(false, false);
    if (overLogo) {
        glScissor(area.x + logo.left, area.y + logo.bottom, logo.right - logo.left, logo.top - logo.bottom);
        glEnable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glPushMatrix();
        // The figure's plane at z = 0 in the viewport's pixels, where the logo lies.
        glTranslated(centreX, centreY, 0.0);
        const double scale = pixelsPerUnitAtEye / kEyeDistance;
        glScaled(scale, scale, 1.0);
        discField->beginDraw(true);
        discField->endDraw();
        glPopMatrix();
        useCopyState();
        glEnable(GL_BLEND);
        layCopies(false, true);
        layCopies(false, false);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_BLEND);
    // The few that overlap come last in the drawing order and go over the others as their discs
    // would, one after another.
    for (int i = 0; overlapping && i < wedge.wedgeCount; i += 2) {
        for (int slot : {i, i - 1}) {
            if (!overlapsEarlier(slot)) {
                continue;
            }
            for (bool coverage : {true, false}) {
                usePass(coverage);
                glBegin(GL_TRIANGLES);
                layCopy(i, slot);
                glEnd();
            }
        }
    }

    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return true;
}
