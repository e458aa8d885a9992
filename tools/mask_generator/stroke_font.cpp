// Letter shapes of the logo font: straight strokes, elliptic bowls and a squarish O.
#include "stroke_font.h"

#include <cmath>

namespace {

// Points along an elliptic arc from startDegrees to endDegrees (either direction).
std::vector<Vec2> arc(Vec2 centre, float rx, float ry, float startDegrees, float endDegrees) {
    std::vector<Vec2> points;
    const int steps = 24;
    // Both ends are included, giving 25 points, so neighbouring strokes can meet the arc exactly.
    for (int i = 0; i <= steps; ++i) {
        const float angle = (startDegrees + (endDegrees - startDegrees) * i / steps) * kPi / 180.0f;
        points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
    return points;
}

// Adds no point between the two parts; drawn as one polyline, they are linked by a straight
// segment from the end of first to the start of second.
std::vector<Vec2> join(std::vector<Vec2> first, const std::vector<Vec2>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The P's outline: stem, top bar, bowl, and back to the stem at half height.
std::vector<Vec2> bowlStroke(float w) {
    // The bar takes 62% of the width and the bowl's horizontal radius the other 38%, so the curve
    // just reaches x = w.
    const float bowlLeft = w * 0.62f;
    return join(join({{0, 0}, {0, 1}, {bowlLeft, 1}}, arc({bowlLeft, 0.75f}, w - bowlLeft, 0.25f, 90, -90)),
                {{0, 0.5f}});
}

// Traces a superellipse: exponent 2 would give a plain ellipse, and larger values push the corners
// out. At 45 degrees a point sits at about 0.77 of the half width instead of 0.71. The last step
// returns to the start, closing the outline.
std::vector<Vec2> squarishOval(float w) {
    std::vector<Vec2> points;
    const int steps = 64;
    const float exponent = 2.6f;
    for (int i = 0; i <= steps; ++i) {
        const float t = 2.0f * kPi * i / steps;
        const float c = std::cos(t);
        const float s = std::sin(t);
        // The power is taken of the absolute value and the sign put back afterwards, because pow
        // gives NaN for a negative base with a fractional exponent.
        points.push_back({w / 2 + w / 2 * std::copysign(std::pow(std::fabs(c), 2.0f / exponent), c),
                          0.5f + 0.5f * std::copysign(std::pow(std::fabs(s), 2.0f / exponent), s)});
    }
    return points;
}

}  // namespace

Glyph strokeGlyph(char letter, float stretch) {
    Glyph glyph;
    switch (letter) {
    case 'P':
        glyph.width = 0.95f * stretch;
        glyph.strokes = {bowlStroke(glyph.width)};
        break;
    case 'R':
        glyph.width = 1.0f * stretch;
        // The leg starts on the bar that closes the bowl at half height, so the two strokes touch.
        glyph.strokes = {bowlStroke(glyph.width), {{glyph.width * 0.5f, 0.5f}, {glyph.width, 0}}};
        break;
    case 'I':
        // Zero width is fine here: the stroke's thickness and the space around it come from the
        // layout code.
        glyph.width = 0.0f;
        glyph.strokes = {{{0, 0}, {0, 1}}};
        break;
    case 'S': {
        glyph.width = 0.95f * stretch;
        const float half = glyph.width / 2;
        // The upper arc runs anticlockwise and ends at (half, 0.5), exactly where the lower one
        // starts before turning clockwise, so the S has no break.
        glyph.strokes = {
            join(arc({half, 0.75f}, half, 0.25f, 20, 270), arc({half, 0.25f}, half, 0.25f, 90, -160))};
        break;
    }
    case 'M':
        glyph.width = 1.2f * stretch;
        glyph.strokes = {{{0, 0}, {0, 1}, {glyph.width / 2, 0.3f}, {glyph.width, 1}, {glyph.width, 0}}};
        break;
    case 'H':
        glyph.width = 1.0f * stretch;
        glyph.strokes = {
            {{0, 0}, {0, 1}}, {{glyph.width, 0}, {glyph.width, 1}}, {{0, 0.5f}, {glyph.width, 0.5f}}};
        break;
    case 'O':
        glyph.width = 1.25f * stretch;
        glyph.strokes = {squarishOval(glyph.width)};
        break;
    case 'L':
        glyph.width = 0.85f * stretch;
        glyph.strokes = {{{0, 1}, {0, 0}, {glyph.width, 0}}};
        break;
    case 'W': {
        const float w = 1.45f * stretch;
        glyph.width = w;
        glyph.strokes = {{{0, 1}, {0.22f * w, 0}, {0.5f * w, 0.7f}, {0.78f * w, 0}, {w, 1}}};
        break;
    }
    default:
        break;
    }
    return glyph;
}
