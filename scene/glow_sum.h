// The glow's twelve layers summed at the copy's size, by the processor, as GL would lay them over
// a black square of that size (scene/glow_sum.cpp).
#pragma once

// `copy` and `sum` are kGlowTextureSize x kGlowTextureSize texels of one byte, the bottom row
// first, as GL reads and takes them. Layer k shows the copy from k * step to 1 - k * step in both
// directions over the whole square, filtered linearly and repeating beyond its edges, at a
// strength of 0.075 less 0.075 / layers for each layer before it; the layers' strengths add up,
// and the sum saturates at full brightness.
void sumGlowLayersOf(const unsigned char* copy, int layers, float step, unsigned char* sum);
