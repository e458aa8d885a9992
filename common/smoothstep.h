// The ease-in, ease-out curve shared by the parameter drift and the wedge glide.
#pragma once

inline float smoothstep(float x) {
    return x * x * (3.0f - 2.0f * x);
}
