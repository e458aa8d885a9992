// The snapshot's cost at one size: reading the frame back and encoding it as PNG, and what P does
// to the frames around it, once and held down.
#pragma once

#include <cstdint>

#include "scene_rig.h"
#include "stats.h"

struct SnapshotResult {
    int width = 0;
    int height = 0;
    // Milliseconds.
    Summary read;
    Summary encode;
    std::int64_t fileBytes = 0;
    // Time between the ends of consecutive frames drawn back to back, in ms: without snapshots,
    // the longest from one P until two frames after its file appeared, and while P is asked for
    // before every frame (held), then until the last file appeared (after).
    Summary normalGap;
    double longestGapOneP = 0.0;
    Summary heldGap;
    double longestGapHeld = 0.0;
    double longestGapAfterHeld = 0.0;
    int heldFrames = 0;
    double heldSeconds = 0.0;  // from the first P until the last file appeared
    // Growth of the process's resident memory while P is held, in MB.
    double heldMemoryGrowth = 0.0;
};

// Writes its files into the current directory and removes them again.
SnapshotResult runSnapshot(SceneRig& rig, const Variant& variant, int repeats);
