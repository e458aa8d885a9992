// The linear congruential generator of the Windows C runtime: 32-bit state, 15-bit results.
#include "common/random.h"

#include <cstdint>

namespace {
std::uint32_t randomState = 1;
}

void seedRandom(unsigned int seed) {
    randomState = seed;
}

int nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

double unitRandom() {
    // The float nearest 1/32767, as the original constant is single precision.
    constexpr float kScale = 3.0518509e-05f;
    return static_cast<double>(nextRandom()) * static_cast<double>(kScale);
}
