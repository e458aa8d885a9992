// Building the benchmark's scene, saving its starting state once and putting it back before every
// measured sequence.
#include "scene_rig.h"

#include <algorithm>

#include "app/platform/platform_testing.h"
#include "common/random.h"
#include "scene/scene_state.h"

namespace {

// Scene time 100 s at the start of every sequence; the field is seeded the same way each time.
constexpr std::int64_t kStartCounts = 100 * kCounterFrequency;
constexpr unsigned int kFieldSeed = 1234;
constexpr unsigned int kSequenceSeed = 4321;

void saveField(const DiscField& field, FieldState* state) {
    state->drift = field.drift;
    if (field.discs != nullptr) {
        std::copy(field.discs.get(), field.discs.get() + kDiscCount, state->discs);
    }
}

void loadField(const FieldState& state, DiscField* field) {
    field->drift = state.drift;
    if (field->discs != nullptr) {
        std::copy(state.discs, state.discs + kDiscCount, field->discs.get());
    }
}

}  // namespace

void useSteppedClock() {
    useManualPerformanceCounter(kCounterFrequency, 0);
}

SceneRig::SceneRig(int width, int height) : gl_(width, height) {
    if (!gl_.ready()) {
        return;
    }
    scene_ = std::make_unique<Kaleidoscope>(width, height);
    if (scene_->discField == nullptr) {
        scene_.reset();
        return;
    }
    // The re-seed key's steps, from a fixed point of the random sequence and a fixed time.
    setManualPerformanceCounter(kStartCounts);
    scene_->startSceneClock();
    seedRandom(kFieldSeed);
    scene_->discField->newTargets(0.5f);
    scene_->discField->resetDiscs();
    saveField(*scene_->discField, &start_);
}

SceneRig::~SceneRig() {
    // The scene's textures belong to the context, which must still be current.
    scene_.reset();
}

void SceneRig::restart(const Variant& variant) {
    variant_ = variant;
    heldBack_ = 0;
    setManualPerformanceCounter(kStartCounts);
    loadField(start_, scene_->discField.get());
    seedRandom(kSequenceSeed);
    wedgeTransition = WedgeTransition{};
    scene_->startSceneClock();
    scene_->selectWedge(variant.wedgeIndex, false);
    scene_->mirrorsOff = !variant.mirrors;
    scene_->glowOff = !variant.glow;
}

void SceneRig::holdWedge() {
    if (wedgeTransition.inProgress || scene_->currentWedgeIndex != variant_.wedgeIndex) {
        ++heldBack_;
        wedgeTransition = WedgeTransition{};
        scene_->selectWedge(variant_.wedgeIndex, false);
    }
}

void SceneRig::nextFrame(int frames) {
    for (int i = 1; i < frames; ++i) {
        holdWedge();
        advanceManualPerformanceCounter(kFrameCounts);
        scene_->updateClock();
        scene_->discField->update();
        scene_->wedgeForFrame();
    }
    holdWedge();
    advanceManualPerformanceCounter(kFrameCounts);
}
