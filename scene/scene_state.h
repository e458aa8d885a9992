// The scene subsystem's process-wide state: the wedge glide, the frame clock's start and the glow
// capability. It outlives every scene, so time and a running glide carry over a window rebuild.
#pragma once

#include <cstdint>

#include "scene/mirror_wedge.h"

// An animated change of wedge angle from startAngle to targetAngle over duration seconds of
// scene time, starting at startTime.
struct WedgeTransition {
    bool inProgress = false;
    float startAngle = 0.0f;
    float targetAngle = 0.0f;
    double startTime = 0.0;
    float duration = 0.0f;
};

extern WedgeTransition wedgeTransition;
// Rebuilt from the interpolated angle in every frame of a glide and drawn in place of the
// selected configuration.
extern MirrorWedge transitionWedge;

// The frame clock counts from the first scene's construction for the rest of the process.
extern bool clockStarted;
extern std::int64_t counterFrequency;
extern std::int64_t counterStart;

// All are redone by every scene in its own GL context.
extern bool glowSupported;
extern unsigned int glowTexture;

// Back to the state of a fresh process: no glide, clock not started, no glow.
void resetSceneState();
