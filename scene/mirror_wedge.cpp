// Builds a wedge configuration from its angle: copy count, outer corners, edge and clip planes.
#include "scene/mirror_wedge.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.01745328f;
// A hair short of 3*pi/2, so the first corner sits a hair left of straight down; the discs and
// the picture have always been laid out from this corner.
constexpr float kFirstSideRadians = 4.712385f;
constexpr float kCornerRadius = 4.0f;

Point3 cornerAt(float radians) {
    const double r = radians;
    return {static_cast<float>(kCornerRadius * std::cos(r)), static_cast<float>(kCornerRadius * std::sin(r)),
            0.0f};
}

}  // namespace

void MirrorWedge::build(float angleDegrees) {
    angle = angleDegrees;

    // A shortfall of up to half a degree is accepted rather than drawing an extra copy.
    const double a = angleDegrees;
    wedgeCount = static_cast<int>(360.0 / a);
    if (360.0 - wedgeCount * a > 0.5) {
        ++wedgeCount;
    }

    startCorner = cornerAt(kFirstSideRadians);
    endCorner = cornerAt((angleDegrees + 270.0f) * kDegreesToRadians);
    edgeLength = (startCorner - endCorner).length();

    clipPlane0[0] = 1.0;
    clipPlane0[1] = 0.0;
    clipPlane0[2] = 0.0;
    clipPlane0[3] = 0.0;

    // The normal of the second side points back into the wedge, at the angle plus 180 degrees.
    const double normal = (angleDegrees + 270.0f - 90.0f) * kDegreesToRadians;
    clipPlane1[0] = std::cos(normal);
    clipPlane1[1] = std::sin(normal);
    clipPlane1[2] = 0.0;
    clipPlane1[3] = 0.0;
}
