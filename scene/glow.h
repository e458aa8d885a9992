// The glow overlay's free parts: the capability test on an extension string and the projection
// that lays the glow layers over the whole viewport.
#pragma once

#include "common/gl.h"

constexpr int kGlowTextureSize = 128;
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

// Lays `layers` additive layers of `texture` over the viewport, each zoomed `step` further into
// the texture's centre and fainter than the one before.
void drawGlowOverlay(GLuint texture, int layers, float step);
