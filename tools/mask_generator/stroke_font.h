// A tiny single-stroke font for the logo: each letter is a few polylines in a box one unit tall.
#pragma once

#include <vector>

#include "shape_math.h"

struct Glyph {
    float width = 0.0f;                      // the box runs from x = 0 to width, y = 0 (baseline) to 1
    std::vector<std::vector<Vec2>> strokes;  // polylines, y upwards
};

// The glyph for an upper-case letter, drawn `stretch` times as wide as its natural shape.
// Letters the font lacks come back empty.
Glyph strokeGlyph(char letter, float stretch);
