// The glow overlay's free parts: the capability test on an extension string, the projection that
// lays the glow layers over the whole viewport, and the layers themselves.
#pragma once

#include <array>

#include "common/gl.h"

constexpr int kGlowTextureSize = 128;
// The glow's sum is laid over in tiles of this many texels square, only those where it can be lit:
// small enough to leave out most of the dark between the figure's lit parts, on a large view.
constexpr int kGlowTile = 4;
using GlowLitTiles = std::array<bool, (kGlowTextureSize / kGlowTile) * (kGlowTextureSize / kGlowTile)>;

// On views of at least this many pixels the sum is read back to find its lit tiles: the overlay
// then fills only those, which saves more than the driver finishing its queued work for the read
// costs. On smaller views the discs' reach decides, which seldom leaves a tile out.
constexpr long kGlowReadBackPixels = 1280L * 720L;
bool glowSumReadBack(int viewWidth, int viewHeight);

// How far from the centre of the glow's copy, or of its sum, anything can be lit: half-axes in
// texels, across and up.
struct GlowReach {
    double across;
    double up;
};
// Each frame's overlay: twelve layers, each zoomed a further 0.02 of the copy into its centre.
constexpr int kGlowLayers = 12;
constexpr float kGlowStep = 0.02f;

// True when the extension string holds both names the glow depends on. A null string (no current
// context) holds neither.
bool glowExtensionsPresent(const char* extensions);

// A 640 x 480 top-left-origin overlay over the viewport, with both matrices saved; the pop restores
// them and leaves the modelview matrix current.
void pushOverlayProjection();
void popOverlayProjection();

// The overlay's GL state: the bound texture added to the picture in proportion to the colour's
// alpha, no depth test; the end leaves the depth test on and texturing and blending off.
void beginGlowOverlay(GLuint texture);
void endGlowOverlay();

// Inside the overlay projection: `layers` layers of the bound texture over the viewport, each
// zoomed `step` further into the texture's centre and fainter than the one before.
void drawGlowLayers(int layers, float step);
