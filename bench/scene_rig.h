// A real scene in a headless GL context of a given size, driven by a stepped clock from one fixed
// starting state, so that every run of a configuration draws the same frames.
#pragma once

#include <cstdint>
#include <memory>

#include "discs/disc.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "support/headless_gl.h"

// The performance counter ticks 30000 times a second; a frame is a thirtieth of a second.
constexpr std::int64_t kCounterFrequency = 30000;
constexpr std::int64_t kFrameCounts = kCounterFrequency / 30;

// One measured configuration: which of the eight wedge configurations, glow and mirrors.
struct Variant {
    int wedgeIndex = 0;
    bool glow = true;
    bool mirrors = true;
};

// What decides a field's coming frames: its drifting state and its discs.
struct FieldState {
    FieldDrift drift;
    Disc discs[kDiscCount] = {};
};

// Must be called once before the first scene of the process is built: the frame clock starts
// there and reads the stepped counter from then on.
void useSteppedClock();

class SceneRig {
public:
    SceneRig(int width, int height);
    ~SceneRig();
    SceneRig(const SceneRig&) = delete;
    SceneRig& operator=(const SceneRig&) = delete;

    bool ready() const { return scene_ != nullptr; }
    Kaleidoscope& scene() { return *scene_; }
    HeadlessGl& gl() { return gl_; }
    int width() const { return gl_.width(); }
    int height() const { return gl_.height(); }

    // Back to the starting state, showing `variant`; the next frame is the sequence's first.
    void restart(const Variant& variant);
    // Moves the clock on by `frames` frames, all but the last stepped through the scene's update
    // alone, and keeps the variant's wedge if a glide began: the benchmark measures
    // configurations, so random changes of wedge are held back.
    void nextFrame(int frames = 1);
    int heldBackWedgeChanges() const { return heldBack_; }

private:
    void holdWedge();

    HeadlessGl gl_;
    std::unique_ptr<Kaleidoscope> scene_;
    FieldState start_;
    Variant variant_;
    int heldBack_ = 0;
};
