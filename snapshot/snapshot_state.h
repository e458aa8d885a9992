// The snapshot subsystem's process-wide state: the running number, the snapshots asked for since
// the last frame, the numbers already in use, and the writer.
#pragma once

#include <cstdint>
#include <vector>

#include "snapshot/png_snapshot.h"
#include "snapshot/snapshot_names.h"
#include "snapshot/snapshot_writer.h"

struct SnapshotState {
    // 0 at start and never reset in a run. The writer's thread moves it on by one for every
    // snapshot it attempts and every taken name it steps over; read it after finishSnapshots().
    std::int32_t snapshotCounter = 0;
    // Asked for and waiting for the next frame; only the frame loop touches it.
    std::int32_t requested = 0;
    // Read the first time a size is written in a run; the writer's thread's.
    std::vector<TakenNumbers> takenNumbers;
    // Last, so that its thread ends before the rest it uses goes away.
    SnapshotWriter writer{writeSnapshotFiles};
};

extern SnapshotState snapshotState;

// Finishes writing, then back to the state of a fresh process.
void resetSnapshotState();
