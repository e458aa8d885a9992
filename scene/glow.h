// The glow overlay's free parts: the capability test on an extension string and the projection
// that lays the glow layers over the whole viewport.
#pragma once

constexpr int kGlowTextureSize = 128;

// True when the extension string holds both names the glow depends on. A null string (no current
// context) holds neither.
bool glowExtensionsPresent(const char* extensions);

// A 640 x 480 top-left-origin overlay over the viewport, with both matrices saved; the pop restores
// them and leaves the modelview matrix current.
void pushOverlayProjection();
void popOverlayProjection();
