// Storage for the disc subsystem's process-wide state.
#include "discs/disc_state.h"

DiscField* currentField = nullptr;

void resetDiscState() {
    currentField = nullptr;
}
