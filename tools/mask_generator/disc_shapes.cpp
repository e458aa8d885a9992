// The disc shapes in cell coordinates (-1..1, v upwards). Each stays inside radius 0.95 so that
// the square a disc is drawn on never shows.
#include "disc_shapes.h"

#include <algorithm>
#include <cmath>

#include "shape_math.h"

namespace {

// Computes the opacity of eight shapes at a point and paints them side by side into one strip.
// Each shape function is independent of pixels: it turns (u, v) into a radius, an angle or a
// distance to an outline, and fades that with softEdge or smoothStep. Parts are multiplied where
// one shades or cuts another, and joined by the maximum where they overlap. drawDiscMasks hands
// the functions to paintCell, and their order in its array decides which cell each one fills.
std::vector<Vec2> regularPolygon(int corners, float radius, float firstAngle) {
    std::vector<Vec2> polygon;
    for (int i = 0; i < corners; ++i) {
        const float angle = firstAngle + 2.0f * kPi * i / corners;
        polygon.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return polygon;
}

// Signed distance to the box edge, negative inside. It measures to a box shrunk by the corner
// radius and then takes the radius off, which rounds the corners. For half size (0.84, 0.22) and
// radius 0.16, the point (0.84, 0) gives qx = 0.16 and qy = -0.06, so the result is 0.16 - 0.16 =
// 0. The corner radius must not exceed either half size.
float roundedBoxDistance(Vec2 p, Vec2 halfSize, float cornerRadius) {
    const float qx = std::fabs(p.x) - (halfSize.x - cornerRadius);
    const float qy = std::fabs(p.y) - (halfSize.y - cornerRadius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

float softDisc(float u, float v) {
    const float r = std::hypot(u, v);
    return 1.0f - smoothStep(0.12f, 0.9f, r);
}

float ring(float u, float v) {
    const float r = std::hypot(u, v);
    // The absolute value folds both sides of radius 0.67 together, giving a band from 0.55 to
    // 0.79.
    const float band = softEdge(std::fabs(r - 0.67f) - 0.12f, 0.12f);
    const float haze = 0.14f * (1.0f - smoothStep(0.35f, 0.6f, r));
    return std::max(band, haze);
}

float flower(float u, float v) {
    const float r = std::hypot(u, v);
    const float angle = std::atan2(v, u);
    // The absolute value turns the three periods of the cosine into six petals. At angle 0 the
    // edge lies at 0.88, and at 30 degrees, between two petals, at 0.48.
    const float petalRadius = 0.48f + 0.4f * std::pow(std::fabs(std::cos(3.0f * angle)), 0.8f);
    const float petals = softEdge(r - petalRadius, 0.1f);
    const float heart = 0.72f + 0.28f * (1.0f - smoothStep(0.0f, 0.28f, r));
    // A narrow dark circle: at radius 0.3 the factor drops to 0.6, and it recovers within a few
    // widths of 0.05.
    const float seam = 1.0f - 0.4f * std::exp(-std::pow((r - 0.3f) / 0.05f, 2.0f));
    return petals * heart * seam;
}

float star(float u, float v) {
    // Built on the first call and kept, since the function runs for each sample point. The ten
    // corners alternate between tips at 0.9 and notches at 0.4, 36 degrees apart, with the first
    // tip pointing up.
    static const std::vector<Vec2> outline = [] {
        std::vector<Vec2> points;
        for (int i = 0; i < 10; ++i) {
            const float radius = (i % 2 == 0) ? 0.9f : 0.4f;
            const float angle = kPi / 2 + kPi * i / 5;
            points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        return points;
    }();
    const float r = std::hypot(u, v);
    return softEdge(polygonDistance({u, v}, outline), 0.07f) *
           (0.7f + 0.3f * (1.0f - smoothStep(0.0f, 0.8f, r)));
}

float gem(float u, float v) {
    // Both octagons must start at the same angle, because the seams below join corner i of one to
    // corner i of the other.
    static const std::vector<Vec2> outer = regularPolygon(8, 0.88f, kPi / 8);
    static const std::vector<Vec2> table = regularPolygon(8, 0.42f, kPi / 8);
    static const float facetShades[8] = {0.95f, 0.6f, 0.8f, 0.5f, 0.9f, 0.55f, 0.75f, 0.65f};
    const Vec2 p{u, v};
    const float outerDistance = polygonDistance(p, outer);
    const float tableDistance = polygonDistance(p, table);
    float shade = 1.0f;
    if (tableDistance > 0.0f) {
        // Measuring from the first corner puts the facet borders on the corners. Straight up, 90 -
        // 22.5 = 67.5 degrees is 1.5 facets, so facet 1 with shade 0.6 applies.
        float angle = std::atan2(v, u) - kPi / 8;
        if (angle < 0.0f) {
            angle += 2.0f * kPi;
        }
        // A tiny negative angle can round to a full turn when 2 pi is added, giving index 8; the
        // remainder brings it back to 0.
        shade = facetShades[static_cast<int>(angle / (kPi / 4)) % 8];
    }
    // Dark seams where facets meet catch the light as the gem turns.
    float seam = std::fabs(tableDistance);
    for (std::size_t i = 0; i < outer.size(); ++i) {
        seam = std::min(seam, segmentDistance(p, table[i], outer[i]));
    }
    shade *= 0.5f + 0.5f * smoothStep(0.0f, 0.045f, seam);
    return softEdge(outerDistance, 0.06f) * shade;
}

float spiral(float u, float v) {
    const float r = std::hypot(u, v);
    const float angle = std::atan2(v, u);
    // Doubling the angle gives two arms and keeps the pattern continuous where atan2 jumps by 2
    // pi. The radius term winds them, and squaring makes them narrower.
    const float arms = std::pow(0.5f + 0.5f * std::cos(2.0f * angle - 11.0f * r), 2.0f);
    const float envelope = 1.0f - smoothStep(0.6f, 0.93f, r);
    const float heart = 1.0f - smoothStep(0.08f, 0.24f, r);
    return std::max(arms * envelope, heart);
}

float cross(float u, float v) {
    const Vec2 p{u, v};
    // The smaller of the two distances describes the union of the horizontal and the vertical bar.
    const float distance =
        std::min(roundedBoxDistance(p, {0.84f, 0.22f}, 0.16f), roundedBoxDistance(p, {0.22f, 0.84f}, 0.16f));
    const float r = std::hypot(u, v);
    return softEdge(distance, 0.08f) * (0.6f + 0.4f * (1.0f - smoothStep(0.0f, 0.85f, r)));
}

float bubble(float u, float v) {
    const float r = std::hypot(u, v);
    const float rim = 0.95f * softEdge(std::fabs(r - 0.8f) - 0.05f, 0.09f);
    const float film = (0.1f + 0.28f * smoothStep(0.35f, 0.8f, r)) * softEdge(r - 0.8f, 0.05f);
    const float highlight = 0.95f * softEdge(std::hypot(u + 0.32f, v - 0.34f) - 0.12f, 0.12f);
    const float glint = 0.55f * softEdge(std::hypot(u - 0.36f, v + 0.4f) - 0.04f, 0.07f);
    return std::max({rim, film, highlight, glint});
}

}  // namespace

GreyImage drawDiscMasks() {
    // A larger cell count without a matching shape would leave a null pointer here, which
    // paintCell would call.
    const ShapeFunction shapes[kDiscCellCount] = {softDisc, ring, flower, star, gem, spiral, cross, bubble};
    GreyImage image(kDiscCellSize * kDiscCellCount, kDiscCellSize);
    for (int k = 0; k < kDiscCellCount; ++k) {
        paintCell(image, k * kDiscCellSize, 0, kDiscCellSize, shapes[k], 4);
    }
    return image;
}
