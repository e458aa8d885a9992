// Colour conversion for the discs: hue, saturation and value to red, green and blue.
#include "discs/disc.h"

Rgb hsvToRgb(float h, float s, float v) {
    const float hueDegrees = h * 360.0f;
    if (s == 0.0f) {
        return {v, v, v};
    }
    // A hue of exactly 1 is the same colour as 0.
    const float sector = hueDegrees >= 360.0f ? 0.0f : hueDegrees / 60.0f;
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}
