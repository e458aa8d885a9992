// A point or vector in the wedge's space, in single precision as all geometry is.
#pragma once

#include <cmath>

struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Point3 operator-(const Point3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};
