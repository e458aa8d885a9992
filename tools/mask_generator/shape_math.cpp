// Segment and polygon distances for the mask generator.
#include "shape_math.h"

#include <algorithm>

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    float t = 0.0f;
    // When a and b coincide, t stays 0 and the result is the distance to a, with no division by
    // zero.
    if (lengthSquared > 0.0f) {
        // Clamping keeps the nearest point on the segment: for a (0,0), b (4,0), p (7,4), t drops
        // from 1.75 to 1, giving distance 5.
        t = clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared);
    }
    const float dx = p.x - (a.x + t * abx);
    const float dy = p.y - (a.y + t * aby);
    return std::sqrt(dx * dx + dy * dy);
}

float polygonDistance(Vec2 p, const std::vector<Vec2>& polygon) {
    float nearest = 1e9f;
    bool inside = false;
    // Starting j at the last vertex includes the closing edge.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[j];
        const Vec2 b = polygon[i];
        nearest = std::min(nearest, segmentDistance(p, a, b));
        // The first test also rules out a.y == b.y before the division.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
            inside = !inside;
        }
    }
    return inside ? -nearest : nearest;
}
