// The disc field's life cycle and its parameter drift: construction, the GL set-up, the per-frame
// update of the hundred discs, and the smooth paths the eight appearance parameters follow.
#include "discs/disc_field.h"

#include <new>

#include "common/gl.h"
#include "common/random.h"
#include "common/smoothstep.h"
#include "discs/disc_state.h"
#include "scene/kaleidoscope.h"

namespace {

// Each drifting parameter with how it starts and how a path picks its next target. The order is
// the order of driftStart/driftDelta and the order in which the parameters draw random values.
struct DriftRule {
    float FieldDrift::*field;
    float (*initial)(double u);
    float (*target)(double u, float current);
};

// Size and spin always head for the other half of their range, so the look changes noticeably;
// the colour parameters may land anywhere.
const DriftRule kDriftRules[kDriftParameters] = {
    {&FieldDrift::sizeSpread, [](double u) { return static_cast<float>(u * 0.249 + 0.001); },
     [](double u, float current) {
         return static_cast<float>(u * 0.1245 + 0.001 + (current < 0.1255 ? 0.1245 : 0.0));
     }},
    {&FieldDrift::spinSpread, [](double u) { return static_cast<float>(u * 3200.0); },
     [](double u, float current) {
         return static_cast<float>(u * 1600.0 + (current <= 1600.0f ? 1600.0 : 0.0));
     }},
    {&FieldDrift::hueCenter, [](double u) { return static_cast<float>(u); },
     [](double u, float) { return static_cast<float>(u); }},
    {&FieldDrift::hueSpread, [](double u) { return static_cast<float>(u); },
     [](double u, float) { return static_cast<float>(u); }},
    {&FieldDrift::satCenter, [](double u) { return static_cast<float>((u + 1.0) * 0.5); },
     [](double u, float) { return static_cast<float>((u + 1.0) * 0.5); }},
    {&FieldDrift::satSpread, [](double u) { return static_cast<float>(u * 0.5); },
     [](double u, float) { return static_cast<float>(u * 0.5); }},
    {&FieldDrift::valCenter, [](double u) { return static_cast<float>(u); },
     [](double u, float) { return static_cast<float>(u); }},
    {&FieldDrift::valSpread, [](double u) { return static_cast<float>(u); },
     [](double u, float) { return static_cast<float>(u); }},
};

// The phase step that spreads the hundred discs evenly over one life, disc 99 at phase 1.
constexpr float kPhaseStep = 0.01010101f;

}  // namespace

DiscField::DiscField(Kaleidoscope* owner) : scene(owner) {
    drift.mixedImages = false;
    currentField = this;
    drift.driftCount = 0;
    drift.driftLength = 0;
    for (const DriftRule& rule : kDriftRules) {
        drift.*rule.field = rule.initial(unitRandom());
    }
    drift.uniform = static_cast<int>(unitRandom() * 2) == 0;
    drift.fieldImage = 0;
    imageCount = 8;
}

DiscField::~DiscField() {
    discs.reset();
    if (masks != nullptr) {
        // The scene ends before its window, so the context that made the textures is current.
        deleteMaskTexture(masks->discMask);
        deleteMaskTexture(masks->logoMask);
    }
    masks.reset();
    if (currentField == this) {
        currentField = nullptr;
    }
}

void DiscField::init() {
    // Without memory for the discs the field stays empty: it still drifts, draws the logo and
    // never touches a disc. Without the mask set the discs fall back to the standard cell layout
    // (see Disc::respawn) and draw untextured.
    if (discs == nullptr) {
        discs.reset(new (std::nothrow) Disc[kDiscCount]);
    }
    drift.fieldImage = static_cast<std::int32_t>(unitRandom() * imageCount);
    if (masks == nullptr) {
        masks.reset(new (std::nothrow) MaskSet{});
    }
    if (masks != nullptr) {
        // A mask that fails to load leaves its texture name 0; the field carries on without it.
        loadMaskImage(masks->discMask, "JPEG_DISCS_MASK", kCellPixels);
        loadMaskImage(masks->logoMask, "LOGO_MASK");
    }
    glDisable(GL_LIGHTING);
    resetDiscs();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void DiscField::resetDiscs() {
    if (discs == nullptr) {
        return;
    }
    for (int i = 0; i < kDiscCount; ++i) {
        discs[i].init(static_cast<float>(i) * kPhaseStep);
    }
}

void DiscField::update() {
    drift.mixedImages = true;
    if (discs == nullptr) {
        return;
    }
    for (int i = 0; i < kDiscCount; ++i) {
        discs[i].update();
    }
}

void DiscField::tick() {
    drift.driftCount += 1;
    if (drift.driftCount > drift.driftLength) {
        // The draw is taken even without a scene so that the random sequence stays the same.
        if (unitRandom() < 0.1 && scene != nullptr) {
            scene->selectRandomWedge(true);
        }
        newTargets(static_cast<float>(unitRandom() * 20.0 + 1.0));
    }
    // A path always has at least one step here: a path of length 0 or less is replaced by the
    // branch above before the division.
    const float x = static_cast<float>(drift.driftCount) / static_cast<float>(drift.driftLength);
    const float s = smoothstep(x);
    for (int k = 0; k < kDriftParameters; ++k) {
        drift.*kDriftRules[k].field = drift.driftStart[k] + s * drift.driftDelta[k];
    }
}

void DiscField::newTargets(float x) {
    drift.driftLength = static_cast<std::int32_t>(x * 100.0f * 0.05);
    drift.driftCount = 0;
    drift.uniform = !drift.uniform;
    drift.fieldImage = static_cast<std::int32_t>(unitRandom() * imageCount);
    for (int k = 0; k < kDriftParameters; ++k) {
        const DriftRule& rule = kDriftRules[k];
        drift.driftStart[k] = drift.*rule.field;
        if (unitRandom() < 0.5) {
            drift.driftDelta[k] = rule.target(unitRandom(), drift.driftStart[k]) - drift.driftStart[k];
        } else {
            drift.driftDelta[k] = 0.0f;
        }
    }
}
