// The reference for the frame's cost: the GL calls of one frame, with every argument worked out
// beforehand from the scene's state, emitted by a flat loop that does nothing else.
#pragma once

#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/mirror_wedge.h"

class Kaleidoscope;

constexpr int kGlowLayers = 12;
constexpr float kGlowStep = 0.02f;
// Copies of the disc layer one pass can draw: the largest configuration, rounded up to even.
constexpr int kMaxWedgeCopies = 32;

// Everything one disc's draw call passes to GL.
struct DiscCall {
    float translate[3];
    float turn;
    float scale;
    float color[4];
    float u0;
    float u1;
    float v0;
    float v1;
    int faces;
};

struct GlowLayerCall {
    float s;
    float oneMinusS;
    float alpha;
};

// The arguments of every GL call of one frame.
struct FrameCalls {
    int width = 0;
    int height = 0;
    bool mirrored = true;
    bool glow = false;
    float figureTurn = 0.0f;
    float logoColor = 0.0f;
    int copies = 0;  // iterations of the wedge loop
    float copyTurn[kMaxWedgeCopies / 2] = {};
    double clipPlane0[4] = {};
    double clipPlane1[4] = {};
    GLuint discTexture = 0;
    GLuint logoTexture = 0;
    GLuint glowTexture = 0;
    int discCount = 0;
    DiscCall discs[kDiscCount] = {};
    GlowLayerCall glowLayers[kGlowLayers] = {};
};

// Reads the scene as it stands after this frame's update, with the wedge the frame draws.
void recordFrameCalls(const Kaleidoscope& scene, const MirrorWedge& wedge, bool glow, FrameCalls* calls);

// Emits the recorded frame: the same calls, in the same order, as the scene's frame.
void emitFrameCalls(const FrameCalls& calls);
