// Small geometry helpers for drawing soft-edged shapes: smooth steps, soft edges from signed
// distances, and the signed distance to a polygon or a line segment.
#pragma once

#include <cmath>
#include <vector>

constexpr float kPi = 3.14159265f;

struct Vec2 {
    float x;
    float y;
};

inline float clamp01(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

inline float smoothStep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Opacity for a signed distance (negative inside), fading over `width` across the edge.
inline float softEdge(float distance, float width) {
    return 1.0f - smoothStep(-width / 2, width / 2, distance);
}

// Distance from p to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b);

// Signed distance from p to a closed polygon (negative inside, even-odd rule).
float polygonDistance(Vec2 p, const std::vector<Vec2>& polygon);
