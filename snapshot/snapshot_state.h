// The snapshot subsystem's process-wide state: the running number of this process's snapshots.
#pragma once

#include <cstdint>

// Running snapshot number of this process; each attempt first moves it on by one.
extern std::int32_t snapshotCounter;

// Back to the state of a fresh process: no snapshot taken yet.
void resetSnapshotState();
