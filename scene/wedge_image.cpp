// The mirrored figure from one wedge drawn once. Every copy of the wedge is the same picture turned
// about the centre or mirrored, and on a software rasteriser filling the discs of every copy is
// most of a frame; filling them once and laying the result around the centre costs about one
// textured pass over the viewport instead.
//
// The wedge is drawn into the viewport's lower-left corner, which the frame has cleared (but for
// the logo strip, drawn before the figure, where it reaches in), turned so that its first side
// runs along the bottom, a few pixels in from the corner and past both sides, where the copies'
// filtering reads. It is drawn in colour and, where some copy goes over anything but black, in
// white (its coverage); each is read back into a texture and the corner cleared again.
// Each copy is then one textured triangle. Over black it simply replaces what is there; over the
// logo, or over an earlier copy where the last copies overlap the first, it goes as its discs
// would: what lies under it is dimmed by its coverage, then its colours are added.
//
// The glow's copy of the figure squeezes it into a square of pixels, so its copies are not turned
// images of one another; but each is still the same picture, turned and then squeezed, which a
// textured triangle draws as well. There the wedge is drawn small, with square pixels as many per
// unit as the squeezed copy's, and laid squeezed.
//
// On a small view the discs are a few pixels across and the masks are sampled at a coarse mip
// level, whose detail comes near a pixel: a copy's linear filtering, half a pixel off the wedge's
// own grid, would soften it visibly. There the wedge is drawn finer, with several pixels for each
// of the view's, sampling the masks at the level the view's own pixels would (a LOD bias), and the
// copies' filtering brings it down to the view's pixels. The finer wedge is larger than the view's
// corner, so it is drawn and read back into its textures in tiles of the view's size.
#include "scene/wedge_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/angles.h"
#include "discs/disc_drawing.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/pushed_projection.h"
#include "scene/wedge_clipping.h"

namespace {

// Pixels between the viewport's corner and the wedge's apex, and drawn past each side: linear
// filtering reads a texel beyond where a copy ends.
constexpr int kApexInset = 3;
constexpr double kSideMargin = 2.0;
// Views less high than this draw the wedge finer, by up to kFinestWedge times the view's pixels
// (the glow's copy, blurred before it shows, by up to kFinestGlowWedge).
constexpr double kSharpViewHeight = 672.0;
constexpr double kFinestWedge = 6.0;
constexpr double kFinestGlowWedge = 2.0;
// Without a LOD bias, views less high than this draw every copy.
constexpr int kPlainWedgeViewHeight = 480;
// Each tile is a point where the rasteriser must finish all it was given before it is read; a wedge
// of more tiles than this costs more than drawing every copy's few pixels (the smallest views).
constexpr int kMostWedgeTiles = 4;

// EXT_texture_lod_bias, core since OpenGL 1.4, which a 1.1 header does not name.
#ifndef GL_TEXTURE_FILTER_CONTROL_EXT
#define GL_TEXTURE_FILTER_CONTROL_EXT 0x8500
#endif
#ifndef GL_TEXTURE_LOD_BIAS_EXT
#define GL_TEXTURE_LOD_BIAS_EXT 0x8501
#endif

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

// The triangles reach as far as the discs do, or the target's farthest corner, between their
// sides; only a wedge narrower than a right angle fits the corner this way, as every
// configuration's is. The wedge is drawn in the area's corner with its apex at the centre of a
// viewport of `scratch` pixels, which falls between pixels, or on one's middle for an odd size.
bool placeWedgeCorner(const SceneViewport& target, const SceneViewport& scratch, const PixelScale& scale,
                      float angleDegrees, double discs, WedgeCorner* corner) {
    if (angleDegrees <= 0.0f || angleDegrees >= 90.0f) {
        return false;
    }
    const double angle = angleDegrees * kRadiansPerDegree;
    corner->apexX = kApexInset + (scratch.width % 2) * 0.5;
    corner->apexY = kApexInset + (scratch.height % 2) * 0.5;
    const double farthest =
        0.5 * std::hypot(target.width * scale.wedge / scale.across, target.height * scale.wedge / scale.up);
    const double radius = std::min(discs, farthest);
    corner->reach = radius / std::cos(angle * 0.5) + 1.0;
    corner->width = static_cast<int>(std::ceil(corner->apexX + corner->reach + kSideMargin)) + 1;
    corner->height =
        static_cast<int>(std::ceil(corner->apexY + corner->reach * std::sin(angle) + kSideMargin)) + 1;
    return true;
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
                       float angleDegrees, double fineness) {
    const double nearest = nearestDistance(logo, area) * fineness;
    const double farthest = farthestDistance(logo, area) * fineness;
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
                  int row, double centreX, double centreY, double first, double second) {
    const auto texel = [&](double radius, double direction) {
        glTexCoord2d((corner.apexX + radius * std::cos(direction)) / image.textureWidth,
                     (row + corner.apexY + radius * std::sin(direction)) / image.textureHeight);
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

// Whether any of the wedge's pixels, its margins included, can lie in the corner's box: a box
// beyond the wedge's reach, or wholly beyond its second side, holds none. The first side runs
// along the corner's bottom, below every box.
bool wedgeReaches(const WedgeCorner& corner, float angleDegrees, const PixelBox& box) {
    const double nearestX = std::max({box.left - corner.apexX, 0.0, corner.apexX - box.right});
    const double nearestY = std::max({box.bottom - corner.apexY, 0.0, corner.apexY - box.top});
    const double slack = kSideMargin + 1.0;
    if (std::hypot(nearestX, nearestY) > corner.reach + slack) {
        return false;
    }
    const double angle = angleDegrees * kRadiansPerDegree;
    // How far the box's nearest corner lies beyond the second side, along its outward normal.
    const double beyond = std::min(-std::sin(angle) * (box.right - corner.apexX),
                                   -std::sin(angle) * (box.left - corner.apexX)) +
                          std::cos(angle) * (box.bottom - corner.apexY);
    return beyond <= slack;
}

// The discs' boxes in the corner's pixels, each a pixel larger all round: the wedge is drawn
// turned so that the figure's +y runs along the corner's bottom.
void discBoxes(const PlacedDisc* placed, int count, const WedgeCorner& corner, double pixelsPerUnitAtEye,
               PixelBox* boxes) {
    for (int i = 0; i < count; ++i) {
        double left = HUGE_VAL;
        double right = -HUGE_VAL;
        double bottom = HUGE_VAL;
        double top = -HUGE_VAL;
        for (int v = 0; v < placed[i].vertexCount; ++v) {
            const DiscVertex& vertex = placed[i].vertices[v];
            const double distance = kEyeDistance - vertex.z;
            if (distance <= 1.0) {
                left = bottom = -HUGE_VAL;  // at the near plane or behind it: in every tile
                right = top = HUGE_VAL;
                break;
            }
            const double x = corner.apexX - vertex.y * pixelsPerUnitAtEye / distance;
            const double y = corner.apexY + vertex.x * pixelsPerUnitAtEye / distance;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
        const auto pixel = [](double value, double limit) {
            return static_cast<int>(std::max(-limit, std::min(value, limit)));
        };
        constexpr double kLimit = 1 << 20;
        boxes[i] = {pixel(std::floor(left), kLimit) - 1, pixel(std::floor(bottom), kLimit) - 1,
                    pixel(std::ceil(right), kLimit) + 1, pixel(std::ceil(top), kLimit) + 1};
    }
}

bool boxesMeet(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A part of the image's texture: the corner's pixels in `box` drawn by `coverage` or in colour,
// held `row` texels higher in the texture than in the corner.
struct ImagePart {
    PixelBox box;
    bool coverage;
    int row;
};

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
            std::min(a.top, b.top)};
}

bool empty(const PixelBox& box) {
    return box.right <= box.left || box.top <= box.bottom;
}

// The framebuffer's pixels from (x, y) on into the image's texture at (left, bottom). Read back and
// given to the texture, they take one point where the rasteriser finishes what it was given; a
// copy from the framebuffer into a texture takes that and the rasteriser's drawing of the copy.
void readIntoImage(WedgeImage& image, int left, int bottom, int x, int y, int width, int height) {
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, bottom, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                    image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// Draws the image's parts by tiles of the area's size, each part of a tile into the area's own
// corner through the viewport shifted by its place, and reads each tile back into the image's
// texture at its place in one go, wiping it after. `draw` draws the wedge's discs that reach a part's box of
// the corner, in colour or their coverage. The glow's copy waiting in the scene `readAlong` (null for none)
// is read back right after the first tile, while the rasteriser has nothing left to finish.
template <typename Draw>
void captureTiles(const SceneViewport& area, const SceneViewport& scratch, const WedgeCorner& corner,
                  float angleDegrees, const ImagePart* parts, int partCount, WedgeImage& image,
                  Kaleidoscope* readAlong, Draw draw) {
    PixelBox whole{0, 0, 0, 0};
    for (int p = 0; p < partCount; ++p) {
        whole.right = std::max(whole.right, parts[p].box.right);
        whole.top = std::max(whole.top, parts[p].box.top + parts[p].row);
    }
    for (int bottom = 0; bottom < whole.top; bottom += area.height) {
        for (int left = 0; left < whole.right; left += area.width) {
            const PixelBox tile{left, bottom, std::min(left + area.width, whole.right),
                                std::min(bottom + area.height, whole.top)};
            bool drawn = false;
            for (int p = 0; p < partCount; ++p) {
                const ImagePart& part = parts[p];
                // The tile in the part's own pixels of the corner.
                const PixelBox inCorner = intersection(
                    {tile.left, tile.bottom - part.row, tile.right, tile.top - part.row}, part.box);
                if (empty(inCorner) || !wedgeReaches(corner, angleDegrees, inCorner)) {
                    continue;
                }
                glViewport(area.x + kApexInset - scratch.width / 2 - tile.left,
                           area.y + kApexInset - scratch.height / 2 - (tile.bottom - part.row), scratch.width,
                           scratch.height);
                glScissor(area.x + inCorner.left - tile.left,
                          area.y + inCorner.bottom + part.row - tile.bottom, inCorner.right - inCorner.left,
                          inCorner.top - inCorner.bottom);
                draw(inCorner, part.coverage);
                drawn = true;
            }
            if (!drawn) {
                continue;
            }
            const int tileWidth = tile.right - tile.left;
            const int tileHeight = tile.top - tile.bottom;
            readIntoImage(image, tile.left, tile.bottom, area.x, area.y, tileWidth, tileHeight);
            if (readAlong != nullptr) {
                readAlong->readGlowCopy();
                readAlong = nullptr;
            }
            glScissor(area.x, area.y, tileWidth, tileHeight);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
}

// The wedge into the image's texture, from the area's corner, its coverage only in the
// `coverage` part of the corner (none when empty), held above its colours: drawn through `scratch` with the
// figure's centre on the apex, `turn` degrees back so that the wedge's first side runs along the bottom. The
// corner is black but for any of the logo strip's box `logo` that reaches into it (null when none does),
// which is wiped first. A wedge drawn
// finer than the view samples the masks `lodBias` levels coarser than its own pixels would, at the level of
// the view's. The glow's copy waiting in the scene `readAlong` (null for none) is read back with the first
// tile.
void captureWedge(DiscField& discField, float turn, const MirrorWedge& wedge, WedgeImage& image,
                  Kaleidoscope* readAlong, const SceneViewport& area, const SceneViewport& scratch,
                  const PixelScale& scale, const WedgeCorner& corner, const PixelBox& coverage,
                  const PixelBox* logo, float lodBias, const PlacedDisc* placed, int count) {
    const bool ownProjection = scratch.width != area.width || scratch.height != area.height;
    if (ownProjection) {
        // The scene's projection, at the wedge's square pixels in a viewport of another shape.
        pushFrustumProjection(0.5 * scratch.width / scale.wedge, 0.5 * scratch.height / scale.wedge);
    }
    glEnable(GL_SCISSOR_TEST);
    if (logo != nullptr) {
        // Only the strip's own box, so that the glow's copy, waiting elsewhere in the view, stays.
        const PixelBox wiped = intersection(
            *logo, {0, 0, std::min(corner.width, area.width), std::min(corner.height, area.height)});
        glScissor(area.x + wiped.left, area.y + wiped.bottom, wiped.right - wiped.left,
                  wiped.top - wiped.bottom);
        glClear(GL_COLOR_BUFFER_BIT);
    }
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
    if (lodBias != 0.0f) {
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, lodBias);
    }

    // A wedge of several tiles draws in each only the discs that reach it.
    const bool tiled = corner.width > area.width || corner.height > area.height;
    PixelBox boxes[kDiscCount];
    if (tiled) {
        discBoxes(placed, count, corner, scale.wedge, boxes);
    }
    PlacedDisc inTile[kDiscCount];
    const auto drawTile = [&](const PixelBox& tile, bool coverageOnly) {
        const PlacedDisc* discs = placed;
        int shown = count;
        if (tiled) {
            shown = 0;
            for (int i = 0; i < count; ++i) {
                if (boxesMeet(boxes[i], tile)) {
                    inTile[shown++] = placed[i];
                }
            }
            discs = inTile;
        }
        glBindTexture(GL_TEXTURE_2D, discField.discTexture());
        if (coverageOnly) {
            drawPlacedDiscCoverage(discs, shown);
        } else {
            drawPlacedDiscs(discs, shown);
        }
    };
    // The coverage lies above the colours in the one texture, so that both come in one copy.
    const ImagePart parts[] = {{{0, 0, corner.width, corner.height}, false, 0},
                               {coverage, true, corner.height}};
    captureTiles(area, scratch, corner, wedge.angle, parts, empty(coverage) ? 1 : 2, image, readAlong,
                 drawTile);

    if (lodBias != 0.0f) {
        glTexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, 0.0f);
    }
    endWedgeClipping();
    discField.endDraw();
    glPopMatrix();
    glDisable(GL_SCISSOR_TEST);
    if (ownProjection) {
        popProjection();
    }
}

// Whether slot j's copy overlaps copies drawn before it: only copies whose slot runs past a full
// turn from the first slot's start do.
bool overlapsEarlier(const MirrorWedge& wedge, int slot) {
    return static_cast<float>(slot + 2) * wedge.angle > 360.0f + 1e-3f;
}

// The slot of the last copy drawn: the last plain copy's for an odd count, else its mirror image's.
int lastSlot(const MirrorWedge& wedge) {
    return wedge.wedgeCount % 2 == 1 ? wedge.wedgeCount - 1 : wedge.wedgeCount - 2;
}

// Whether any of the box lies in the part of the area that the corner's tiles are drawn in, both
// in pixels from the area's lower-left corner.
bool boxInCorner(const PixelBox& box, const WedgeCorner& corner, const SceneViewport& area) {
    return box.right > box.left && box.top > box.bottom && box.left < std::min(corner.width, area.width) &&
           box.bottom < std::min(corner.height, area.height);
}

// The glow's copy's box in the area's pixels from its lower-left corner.
PixelBox glowCopyBox(const SceneViewport& area) {
    const SceneViewport copy = glowCopyPass(area).target();
    const int left = copy.x - area.x;
    const int bottom = copy.y - area.y;
    return {left, bottom, left + copy.width, bottom + copy.height};
}

// Whether the wedge's pixels, drawn at `row` above the corner, can lie in the box: a box wholly
// beyond the wedge's second side holds none. The discs are cut by the sides' planes, not at the
// wedge's reach, so only the sides count here.
bool wedgeSidesReach(const WedgeCorner& corner, float angleDegrees, const PixelBox& box, int row) {
    WedgeCorner unbounded = corner;
    unbounded.reach = HUGE_VAL;
    const PixelBox inCorner{box.left, box.bottom - row, box.right, box.top - row};
    return !empty(inCorner) && wedgeReaches(unbounded, angleDegrees, inCorner);
}

// Whether drawing the wedge's first tile leaves the glow's copy as it is: neither the wedge's
// colours nor its coverage held above them reach the copy's box. (The logo strip, drawn and wiped
// before, does not reach it while the copy waits.)
bool glowCopyClearOfWedge(const SceneViewport& area, const WedgeCorner& corner, float angleDegrees,
                          const PixelBox& coverage) {
    const PixelBox copy = glowCopyBox(area);
    const PixelBox colours{0, 0, corner.width, corner.height};
    const PixelBox coverageHeld{coverage.left, coverage.bottom + corner.height, coverage.right,
                                coverage.top + corner.height};
    return !wedgeSidesReach(corner, angleDegrees, intersection(copy, colours), 0) &&
           (empty(coverage) ||
            !wedgeSidesReach(corner, angleDegrees, intersection(copy, coverageHeld), corner.height));
}

// Whether the corner lies within the viewport of `scratch` pixels centred on the apex.
bool scratchHoldsCorner(const SceneViewport& scratch, const WedgeCorner& corner) {
    return corner.width <= kApexInset + scratch.width - scratch.width / 2 &&
           corner.height <= kApexInset + scratch.height - scratch.height / 2;
}

// How the pass's wedge is drawn: at what scale, through which viewport, and where in the corner;
// `fineness` is the wedge's pixels per target pixel along the finer direction.
struct WedgePlan {
    PixelScale scale;
    SceneViewport scratch;
    WedgeCorner corner;
    double fineness;
};

// How many times finer than the pass's own pixels its wedge is drawn: 1 on a pass high enough.
// False where the view is too low for a wedge at its own pixels and the masks cannot be sampled
// coarser than the pixels drawn: there every copy is drawn.
bool wedgeFineness(const FigurePass& pass, bool lodBias, double* fineness) {
    // The view's height sets the discs' size in pixels, in its figure and in the glow's copy of it.
    const int height = pass.view.height;
    *fineness = 1.0;
    if (!lodBias) {
        return height >= kPlainWedgeViewHeight;
    }
    if (height < kSharpViewHeight) {
        const double finest = pass.copy == FigureCopy::Full ? kFinestWedge : kFinestGlowWedge;
        *fineness = std::min(kSharpViewHeight / std::max(height, 1), finest);
    }
    return true;
}

// How many of the area's tiles the wedge reaches in its corner.
int tilesReached(const SceneViewport& area, const WedgeCorner& corner, float angleDegrees) {
    int tiles = 0;
    for (int bottom = 0; bottom < corner.height; bottom += area.height) {
        for (int left = 0; left < corner.width; left += area.width) {
            const PixelBox tile{left, bottom, std::min(left + area.width, corner.width),
                                std::min(bottom + area.height, corner.height)};
            tiles += wedgeReaches(corner, angleDegrees, tile) ? 1 : 0;
        }
    }
    return tiles;
}

// The plan for the pass's figure, or false where its wedge is too large for the textures.
bool planWedge(const FigurePass& pass, float angleDegrees, double fineness, const PlacedDisc* placed,
               int count, WedgePlan* plan) {
    const SceneViewport& area = pass.view;
    const SceneViewport target = pass.target();
    // The view's own figure, or the glow's squeezed copy of it: there the wedge is drawn small,
    // with as many pixels as a copy's own would have, and each copy squeezes it along one
    // direction and stretches it along the other. That comes nearest to drawing every copy's
    // discs squeezed (nearer than the coarser or the finer scale).
    const bool full = pass.copy == FigureCopy::Full;
    // Pixels per unit at unit distance from the eye; the projection shows one unit either side
    // of the centre vertically.
    PixelScale& scale = plan->scale;
    scale = {0.0, target.width * 0.5 * area.height / area.width, target.height * 0.5};
    scale.wedge = (full ? scale.up : std::sqrt(scale.across * scale.up)) * fineness;
    plan->fineness = fineness;
    const double reach = discsReach(placed, count, scale.wedge);
    // The viewport the wedge is drawn through, centred on its apex in the area's corner: the
    // area's own size, or for the small or the finer wedge a square of an even size that holds
    // the corner.
    const bool ownScale = full && fineness == 1.0;
    plan->scratch = {area.x, area.y, ownScale ? area.width : 0, ownScale ? area.height : 0};
    if (!placeWedgeCorner(target, plan->scratch, scale, angleDegrees, reach, &plan->corner)) {
        return false;
    }
    // Centred on the apex, the area's own viewport reaches only half its size past it. A wedge
    // that reaches farther, as on a portrait screen, is drawn through a square like the small one.
    if (ownScale && !scratchHoldsCorner(plan->scratch, plan->corner)) {
        plan->scratch.width = 0;
        plan->scratch.height = 0;
        if (!placeWedgeCorner(target, plan->scratch, scale, angleDegrees, reach, &plan->corner)) {
            return false;
        }
    }
    if (plan->scratch.width == 0) {
        plan->scratch.width = 2 * std::max(plan->corner.width, plan->corner.height);
        plan->scratch.height = plan->scratch.width;
    }
    return true;
}

// The textures' texels as they are, on both sides of the triangles.
void useCopyState() {
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Back to the state the disc layer leaves behind: culling on, blending, texturing and the scissor
// test off, its texture environment and blending function.
void endCopyState() {
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The copies of one wedge image around the target's centre, in the target's pixels.
struct CopyLayout {
    const MirrorWedge& wedge;
    const WedgeImage& image;
    const WedgePlan& plan;
    // The directions of the slots' sides, from the first mirrored copy's on.
    const std::vector<double>& sides;
    double centreX;
    double centreY;

    // The coverage pass dims what lies under a copy, the colour pass adds the copy's colours.
    void usePass(bool coverage) const {
        glBindTexture(GL_TEXTURE_2D, image.texture);
        glBlendFunc(coverage ? GL_ZERO : GL_ONE, coverage ? GL_ONE_MINUS_SRC_COLOR : GL_ONE);
    }

    // Each plain copy lies in slot i, then its mirror image in the slot before it, in the order
    // their discs would be drawn; the sides' index is one ahead of the slot's. The coverage is
    // held above the colours in the texture.
    void layCopy(int i, int slot, bool coverage) const {
        const std::size_t side = static_cast<std::size_t>(i) + 1;
        copyTriangle(image, plan.corner, plan.scale, wedge.angle * kRadiansPerDegree,
                     coverage ? plan.corner.height : 0, centreX, centreY, sides[side],
                     slot == i ? sides[side + 1] : sides[side - 1]);
    }

    // Those that overlap copies drawn before them, or those that do not, in one pass.
    void layCopies(bool overlappingOnes, bool coverage) const {
        usePass(coverage);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < wedge.wedgeCount; i += 2) {
            for (int slot : {i, i - 1}) {
                if (overlapsEarlier(wedge, slot) == overlappingOnes) {
                    layCopy(i, slot, coverage);
                }
            }
        }
        glEnd();
    }

    // The few that overlap come last in the drawing order and go over the others as their discs
    // would, one after another.
    void layOverlappingCopies() const {
        for (int i = 0; i < wedge.wedgeCount; i += 2) {
            for (int slot : {i, i - 1}) {
                if (!overlapsEarlier(wedge, slot)) {
                    continue;
                }
                for (bool coverage : {true, false}) {
                    usePass(coverage);
                    glBegin(GL_TRIANGLES);
                    layCopy(i, slot, coverage);
                    glEnd();
                }
            }
        }
    }
};

// The logo's box drawn again over the copies that replaced it: cleared, the logo, dimmed by
// every copy's coverage and the copies' colours added to it.
void redrawLogoBox(DiscField& discField, const CopyLayout& layout, const SceneViewport& area,
                   const PixelBox& logo) {
    glScissor(area.x + logo.left, area.y + logo.bottom, logo.right - logo.left, logo.top - logo.bottom);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    // The figure's plane at z = 0 in the viewport's pixels, where the logo lies.
    glTranslated(layout.centreX, layout.centreY, 0.0);
    const double scale = 0.5 * area.height / kEyeDistance;
    glScaled(scale, scale, 1.0);
    discField.drawLogo();
    glPopMatrix();
    useCopyState();
    glEnable(GL_BLEND);
    layout.layCopies(false, true);
    layout.layCopies(false, false);
    glDisable(GL_SCISSOR_TEST);
}

// The copies laid around the target's centre from the captured image; over the logo's box (null
// when no copy reaches it) they go as the discs would over the strip. `sides` holds the slots'
// side directions for the frame, `turn` is the figure's.
void layWedgeImage(DiscField& discField, std::vector<double>& sides, float turn, const MirrorWedge& wedge,
                   const FigurePass& pass, const WedgeImage& image, const WedgePlan& plan,
                   const PixelBox* logo) {
    const SceneViewport target = pass.target();
    glViewport(target.x, target.y, target.width, target.height);
    // Neighbouring copies share the very same corners, so that no pixel between them is left out
    // or drawn twice.
    const double start = (270.0 + turn) * kRadiansPerDegree;
    const double angle = wedge.angle * kRadiansPerDegree;
    sides.resize(static_cast<std::size_t>(wedge.wedgeCount) + 2);
    for (std::size_t k = 0; k < sides.size(); ++k) {
        sides[k] = start + (static_cast<double>(k) - 1.0) * angle;
    }
    const CopyLayout layout{wedge, image, plan, sides, target.width * 0.5, target.height * 0.5};

    pushFlatProjection(0.0, target.width, 0.0, target.height);
    useCopyState();
    // The copies that overlap none drawn before them lie side by side over black, so their order
    // does not matter and they replace what is there, but for the logo's box, drawn again after.
    glDisable(GL_BLEND);
    layout.layCopies(false, false);
    if (logo != nullptr) {
        redrawLogoBox(discField, layout, pass.view, *logo);
    }
    glEnable(GL_BLEND);
    layout.layOverlappingCopies();
    endCopyState();
    popProjection();
}

}  // namespace

bool fitWedgeImage(WedgeImage* image, int width, int height) {
    if (image->texture != 0 && width <= image->textureWidth && height <= image->textureHeight) {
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
    image->texture = makeTexture(GL_RGB8, textureWidth, textureHeight);
    image->textureWidth = textureWidth;
    image->textureHeight = textureHeight;
    return true;
}

void deleteWedgeImage(WedgeImage* image) {
    if (image->texture != 0) {
        glDeleteTextures(1, &image->texture);
    }
    *image = WedgeImage{};
}

bool logoMeetsGlowCopy(const SceneViewport& view) {
    return boxesMeet(logoBox(view, 0.5 * view.height), glowCopyBox(view));
}

bool textureLodBiasPresent(const char* version, const char* extensions) {
    int major = 0;
    int minor = 0;
    if (version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 1 || (major == 1 && minor >= 4))) {
        return true;
    }
    return extensions != nullptr && std::strstr(extensions, "GL_EXT_texture_lod_bias") != nullptr;
}

bool Kaleidoscope::drawFigureFromWedgeImage(const MirrorWedge& wedge, const FigurePass& pass,
                                            const PlacedDisc* placed, int count) {
    const SceneViewport& area = pass.view;
    if (drawsEveryCopy || !discField->shapedByAlpha()) {
        return false;
    }
    WedgePlan plan{};
    WedgeImage& image = pass.copy == FigureCopy::Full ? wedgeImage : glowWedgeImage;
    double fineness = 1.0;
    if (!wedgeFineness(pass, textureLodBias, &fineness) ||
        !planWedge(pass, wedge.angle, fineness, placed, count, &plan) ||
        tilesReached(area, plan.corner, wedge.angle) > kMostWedgeTiles ||
        // Room for the coverage above the colours, as much as they take.
        !fitWedgeImage(&image, plan.corner.width, 2 * plan.corner.height)) {
        return false;
    }

    // Where a copy goes over anything but black, what lies under it must be dimmed by its
    // coverage first: over the logo, and where the last copies overlap the first.
    const PixelBox logo = logoBox(area, 0.5 * area.height);
    const bool logoInCorner = pass.overLogo && boxInCorner(logo, plan.corner, area);
    const bool overLogo =
        pass.overLogo && (logoInCorner || nearestDistance(logo, area) * plan.fineness < plan.corner.reach);
    const bool overlapping = overlapsEarlier(wedge, lastSlot(wedge));
    // The coverage of the whole wedge where copies overlap, else of the logo's part at most.
    PixelBox coverage{0, 0, 0, 0};
    if (overlapping) {
        coverage = {0, 0, plan.corner.width, plan.corner.height};
    } else if (overLogo) {
        coverage = logoDistances(area, logo, plan.corner, wedge.angle, plan.fineness);
    }
    // The glow's copy waits in the view's top-left corner. Where the first tile of the wedge, its
    // coverage or the wipe of the logo strip can reach it, it is read back first, on its own.
    Kaleidoscope* readAlong = nullptr;
    if (glowCopyWaiting) {
        if (glowCopyClearOfWedge(area, plan.corner, wedge.angle, coverage)) {
            readAlong = this;
        } else {
            readGlowCopy();
        }
    }
    captureWedge(*discField, figureTurn(sceneTime), wedge, image, readAlong, area, plan.scratch, plan.scale,
                 plan.corner, coverage, logoInCorner ? &logo : nullptr,
                 static_cast<float>(std::log2(plan.fineness)), placed, count);
    layWedgeImage(*discField, wedgeSides, figureTurn(sceneTime), wedge, pass, image, plan,
                  overLogo ? &logo : nullptr);
    return true;
}
