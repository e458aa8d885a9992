// The reference frame: the straightforward drawing of the scene's frame, with every argument
// worked out beforehand from the scene's state. The program's faster drawing is held to its
// picture, and the benchmark compares its cost with it.
#pragma once

#include "common/gl.h"
#include "discs/disc_drawing.h"
#include "discs/disc_field.h"
#include "scene/mirror_wedge.h"

class Kaleidoscope;

// Copies of the disc layer one pass can draw: the largest configuration, rounded up to even.
constexpr int kMaxWedgeCopies = 32;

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
    DiscQuad discs[kDiscCount] = {};
};

// Reads the scene as it stands after this frame's update, with the wedge the frame draws.
void recordFrameCalls(const Kaleidoscope& scene, const MirrorWedge& wedge, bool glow, FrameCalls* calls);

// Draws the recorded frame the straightforward way.
void emitFrameCalls(const FrameCalls& calls);

// The glow's `layers` layers of `texture`, each `step` further into its centre and fainter, laid
// one by one over the whole viewport, leaving the state the program's overlay leaves.
void emitGlowLayers(GLuint texture, int layers, float step);
