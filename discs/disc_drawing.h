// The disc layer's GL steps with every value worked out beforehand: what the field's and the
// discs' drawing is made of, and what the benchmark's reference loop replays.
#pragma once

#include "assets/mask_outline.h"
#include "common/gl.h"

// The eye looks down the z axis from this far in front of the figure's centre.
constexpr double kEyeDistance = 5.5;

// Everything one disc's drawing passes to GL.
struct DiscQuad {
    float translate[3];
    float turn;
    float scale;
    float color[4];
    // Texture coordinates of the four corners of every face, in the faces' corner order.
    float texU[4];
    float texV[4];
    int faces;
};

// Blending, culling and modulated texturing of a disc layer pass, with the depth test off.
void setDiscLayerState();
// The still logo strip near the lower right corner, in its colour cycle's `shade`: centred here in
// the figure's plane, unturned.
constexpr float kLogoCentreX = 5.0f;
constexpr float kLogoCentreY = -5.0f;
constexpr float kLogoHalfWidth = 2.0f;
constexpr float kLogoHalfHeight = 0.125f;
void drawLogoStrip(GLuint texture, float shade);
// One disc at the current transform, through GL's matrices.
void drawDiscQuad(const DiscQuad& quad);

// A corner of a disc's face: texture coordinates and position in the figure's coordinates.
struct DiscVertex {
    float u;
    float v;
    float x;
    float y;
    float z;
};

// A disc with its turn, scale and translation already applied to its corners, ready to be drawn
// again and again in every copy of the figure: four corners for a face drawn whole, twelve (three
// quads) for a face cut down to its cell's octagon.
struct PlacedDisc {
    float color[4];
    int vertexCount;
    DiscVertex vertices[32];
};

// How a pass samples the disc mask: the cell's outlines (null to draw every face whole) and the
// mask texels per pixel across a disc of scale 1 at unit distance from the eye.
struct MaskSampling {
    const CellOutline* outlines;
    float texelsPerPixel;
};

// The mip level whose outline covers what GL samples for a face `distance` from the eye, or
// kOutlineLevels when no outline is small enough to matter.
int outlineLevel(const MaskSampling& sampling, float scale, double distance);

// Places the disc's corners: faces that look at the eye are cut to the octagon of the level they
// are sampled at. False, with `placed` unspecified, when a given clip plane (null for none) leaves
// out every corner, so that clipping would cut the whole disc away.
bool placeDisc(const DiscQuad& quad, const MaskSampling& sampling, const double* plane0, const double* plane1,
               PlacedDisc* placed);
// The discs in order, as one batch of quads at the current transform.
void drawPlacedDiscs(const PlacedDisc* discs, int count);
// The same quads in white with the discs' own alpha: blended over black as the discs are, they
// leave each pixel's coverage, one minus the share of what lay under the discs that still shows.
// Only for a disc mask that shapes the discs by its alpha.
void drawPlacedDiscCoverage(const PlacedDisc* discs, int count);
