// The disc layer's GL steps with every value worked out beforehand: what the field's and the
// discs' drawing is made of, and what the benchmark's reference loop replays.
#pragma once

#include "common/gl.h"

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
// The still logo strip near the lower right corner, in its colour cycle's `shade`.
void drawLogoStrip(GLuint texture, float shade);
void drawDiscQuad(const DiscQuad& quad);
