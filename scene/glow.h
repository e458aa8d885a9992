// The glow overlay's free parts: the capability test on an extension string, the projection that
// lays the glow layers over the whole viewport, and the layers themselves.
#pragma once

#include <array>
#include <cstddef>

#include "common/gl.h"

constexpr int kGlowTextureSize = 128;
// The glow's sum is laid over in tiles of this many texels square, only those it lights: small
// enough to leave out most of the dark between the figure's lit parts.
constexpr int kGlowTile = 4;
using GlowLitTiles =
    std::array<bool, static_cast<std::size_t>(kGlowTextureSize / kGlowTile) * (kGlowTextureSize / kGlowTile)>;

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
