// One particle of the disc field: a square (or an open box) cut from one cell of the disc mask,
// crossing the wedge once every twenty seconds of scene time while it turns and pulses.
#pragma once

#include <cstdint>

#include "common/point3.h"
#include "discs/disc_drawing.h"

// Cells are 64-pixel squares laid side by side from the left edge of the disc mask.
constexpr std::int32_t kCellPixels = 64;

struct Disc {
    Point3 position;
    float life = 0.0f;
    // Scene time, in double precision as scene time is kept.
    double birthTime = 0.0;
    float size = 0.0f;
    float spin = 0.0f;
    float angle = 0.0f;
    std::int32_t image = 0;
    std::int32_t boxFlag = 0;
    float cellU = 0.0f;
    float cellV = 0.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float baseColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float colorDelta[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    void init(float phase);
    void respawn();
    void update();
    // This disc's drawing as it stands, and the drawing itself.
    DiscQuad quad() const;
    void draw() const;
};

struct Rgb {
    float r;
    float g;
    float b;
};

// Hue, saturation and value in [0, 1] to red, green and blue in [0, 1].
Rgb hsvToRgb(float h, float s, float v);
