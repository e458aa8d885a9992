// Choosing a wedge configuration, at once or with a two-second glide of the wedge angle, and the
// wedge each frame draws while a glide runs.
#include "common/random.h"
#include "common/smoothstep.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"

namespace {

constexpr float kGlideSeconds = 2.0f;

float glideAngle(float x) {
    return wedgeTransition.startAngle +
           smoothstep(x) * (wedgeTransition.targetAngle - wedgeTransition.startAngle);
}

// How far the glide has come at `now`, where 1 is its end. The difference of the two times is
// taken in double precision, as they are kept; only the small result becomes a float.
float glideProgress(double now) {
    return static_cast<float>((now - wedgeTransition.startTime) / wedgeTransition.duration);
}

}  // namespace

void Kaleidoscope::selectWedge(std::int32_t index, bool animate) {
    const MirrorWedge* previous = currentWedge;
    std::int32_t k = index % kWedgeConfigurations;
    // Stepping left from the first configuration must wrap to the last, not index before the array.
    if (k < 0) {
        k += kWedgeConfigurations;
    }
    currentWedgeIndex = k;
    currentWedge = &wedges[k];
    if (!animate) {
        return;
    }

    if (wedgeTransition.inProgress) {
        // Start the new glide from the angle the frames are showing now.
        float x = glideProgress(sceneTime);
        if (x > 1.0f) {
            x = 1.0f;
        }
        wedgeTransition.startAngle = glideAngle(x);
    } else {
        wedgeTransition.startAngle = previous != nullptr ? previous->angle : currentWedge->angle;
        wedgeTransition.inProgress = true;
    }
    wedgeTransition.startTime = sceneTime;
    wedgeTransition.duration = kGlideSeconds;
    wedgeTransition.targetAngle = currentWedge->angle;
}

void Kaleidoscope::selectRandomWedge(bool animate) {
    // The draw is taken either way, so that a held wedge leaves the rest of the random sequence,
    // and with it the discs, as they would have been.
    const auto index = static_cast<std::int32_t>(unitRandom() * kWedgeConfigurations);
    if (!wedgeHeld) {
        selectWedge(index, animate);
    }
}

const MirrorWedge& Kaleidoscope::wedgeForFrame() {
    if (!wedgeTransition.inProgress) {
        return *currentWedge;
    }
    float x = glideProgress(sceneTime);
    if (x >= 1.0f) {
        // This last frame of the glide still draws the transition wedge, at the target angle.
        wedgeTransition.inProgress = false;
        x = 1.0f;
    }
    transitionWedge.build(glideAngle(x));
    return transitionWedge;
}
