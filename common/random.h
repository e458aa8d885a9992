// Prismhollow's one random generator. It reproduces the 15-bit generator of the Windows C runtime
// on every platform, so a given seed yields the same kaleidoscope everywhere.
#pragma once

constexpr int kRandomMax = 0x7FFF;

// Restarts the sequence; seedRandom(1) is the state a fresh process starts in.
void seedRandom(unsigned int seed);

// The next value of the sequence, 0 to kRandomMax.
int nextRandom();

// nextRandom() scaled to [0, 1]. The product is kept in double precision so that an index taken
// as unitRandom() * n, truncated, stays below n.
double unitRandom();
