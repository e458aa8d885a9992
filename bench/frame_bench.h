// Measures one configuration at one size: the frame split into its parts, the whole frame as the
// program draws it, and the same frame drawn the straightforward way, frame by frame in pairs.
#pragma once

#include <cstdint>
#include <string>

#include "scene_rig.h"
#include "stats.h"
#include "support/picture_difference.h"

// The measured frames are spread evenly over a stretch of scene time long enough for the field's
// drifting look (sizes, spins, which discs are big) to pass through several settings; the frames
// between them are stepped through the scene's update only, as the program would have.
struct FrameBudget {
    int warmUpFrames = 2;
    int frames = 32;
    double sceneSeconds = 64.0;
};

struct VariantResult {
    Variant variant;
    int width = 0;
    int height = 0;
    int wedgeCount = 0;
    int frames = 0;
    // The stretch of scene time the frames were sampled from.
    double sceneSeconds = 0.0;
    // Milliseconds per frame.
    Summary clear;
    Summary update;
    Summary glowCapture;
    Summary figure;
    Summary glowOverlay;
    Summary partsTotal;
    Summary frame;
    Summary reference;
    // Per-pair ratio of the program's frame to the straightforward one's.
    Summary ratio;
    // The same in CPU milliseconds of the whole process, which other processes do not lengthen.
    Summary frameCpu;
    Summary referenceCpu;
    Summary ratioCpu;
    // The last frame drawn by the split parts against the whole frame: differing pixels, 0 when
    // identical. The program's frame against the reference: the largest difference over the
    // measured frames, each statistic on its own.
    std::int64_t splitDifferences = -1;
    PictureDifference referenceDifference;
    // Heap allocations per frame of the program's whole frames.
    double programAllocations = 0.0;
    double totalAllocations = 0.0;
    int heldBackWedgeChanges = 0;
};

// CPU time of the whole process, the driver's rasteriser threads included, in ms. Other processes
// on the machine lengthen the wall-clock time of a frame but not this.
double processCpuMs();

VariantResult runVariant(SceneRig& rig, const Variant& variant, const FrameBudget& budget);
