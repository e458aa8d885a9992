// One kaleidoscope configuration: the wedge angle, how many copies cover the circle, the wedge's
// outer corners and edge, and the two clip planes that cut a drawn copy down to the wedge.
#pragma once

#include "common/point3.h"

struct MirrorWedge {
    float angle = 0.0f;
    int wedgeCount = 0;
    Point3 startCorner;
    Point3 endCorner;
    float edgeLength = 0.0f;
    double clipPlane0[4] = {0.0, 0.0, 0.0, 0.0};
    double clipPlane1[4] = {0.0, 0.0, 0.0, 0.0};

    // Recomputes every field from the wedge angle in degrees.
    void build(float angleDegrees);
};
