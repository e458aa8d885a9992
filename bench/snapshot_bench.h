// The snapshot's cost at one size: reading the frame back, encoding it as PNG, and the program's
// whole snapshot operation, which draws the frame again before it reads it.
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
    Summary saveSnapshot;
    std::int64_t fileBytes = 0;
};

// Writes its files into the current directory and removes them again.
SnapshotResult runSnapshot(SceneRig& rig, const Variant& variant, int repeats);
