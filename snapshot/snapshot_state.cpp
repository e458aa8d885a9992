// The one instance of the snapshot subsystem's state.
#include "snapshot/snapshot_state.h"

SnapshotState snapshotState;

void resetSnapshotState() {
    snapshotState.writer.finish();
    snapshotState.snapshotCounter = 0;
    snapshotState.requested = 0;
    snapshotState.takenNumbers.clear();
}
