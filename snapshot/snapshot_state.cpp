// Storage for the snapshot subsystem's process-wide state.
#include "snapshot/snapshot_state.h"

std::int32_t snapshotCounter = 0;

void resetSnapshotState() {
    snapshotCounter = 0;
}
