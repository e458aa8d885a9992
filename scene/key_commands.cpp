// Placeholder until the keyboard commands and snapshots land.
#include "scene/kaleidoscope.h"

void Kaleidoscope::handleKey(unsigned int) {}
void Kaleidoscope::saveSnapshot() {}
