// A disc's life cycle: its journey across the wedge, and the looks it takes from the field's
// drifting parameters at every birth.
#include "discs/disc.h"

#include <cmath>

#include "common/random.h"
#include "discs/disc_field.h"
#include "discs/disc_state.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr double kLifeSeconds = 20.0;
constexpr double kLifePerSecond = 0.05;
constexpr float kMinimumSpin = 720.0f;

// Brings a hue, saturation or value that strayed by less than one back into [0, 1].
float wrapUnit(float value) {
    if (value < 0.0f) {
        value += 1.0f;
    }
    if (value > 1.0f) {
        value -= 1.0f;
    }
    return value;
}

}  // namespace

void Disc::init(float phase) {
    life = phase;
    respawn();
}

void Disc::respawn() {
    DiscField& field = *currentField;
    birthTime = field.scene->sceneTime - static_cast<double>(life) * kLifeSeconds;
    boxFlag = static_cast<int>(unitRandom() * 4) == 0 ? 1 : 0;
    if (field.drift.uniform) {
        spin = field.drift.spinSpread;
        size = field.drift.sizeSpread + 0.25f;
        image = field.drift.fieldImage;
    } else {
        spin = static_cast<float>(unitRandom() * field.drift.spinSpread * 2.0);
        size = static_cast<float>(unitRandom() * field.drift.sizeSpread + 0.25);
        image = field.drift.mixedImages ? static_cast<std::int32_t>(unitRandom() * field.imageCount)
                                        : field.drift.fieldImage;
    }
    const float h = static_cast<float>((unitRandom() - 0.5) * field.drift.hueSpread + field.drift.hueCenter);
    const float s = static_cast<float>((unitRandom() - 0.5) * field.drift.satSpread + field.drift.satCenter);
    const float v = static_cast<float>((unitRandom() - 0.5) * field.drift.valSpread + field.drift.valCenter);
    const Rgb rgb = hsvToRgb(wrapUnit(h), wrapUnit(s), wrapUnit(v));
    if (spin < kMinimumSpin) {
        spin = kMinimumSpin;
    }

    // A disc mask that failed to load has no size; the cells then keep the layout of the intended
    // mask (imageCount squares across its full height) rather than dividing by zero.
    const MaskImage* mask = field.masks != nullptr ? &field.masks->discMask : nullptr;
    if (mask != nullptr && mask->width > 0 && mask->height > 0) {
        const float maskWidth = static_cast<float>(mask->width);
        const auto cellPixels = static_cast<float>(kCellPixels);
        cellU = static_cast<float>(image) * cellPixels / maskWidth;
        cellWidth = cellPixels / maskWidth;
        cellHeight = cellPixels / static_cast<float>(mask->height);
    } else {
        const float cells = static_cast<float>(field.imageCount);
        cellU = static_cast<float>(image) / cells;
        cellWidth = 1.0f / cells;
        cellHeight = 1.0f;
    }
    cellV = 0.0f;

    baseColor[0] = rgb.r;
    baseColor[1] = rgb.g;
    baseColor[2] = rgb.b;
    baseColor[3] = static_cast<float>((unitRandom() + 1.0) * 0.5);
    colorDelta[0] = 0.0f;
    colorDelta[1] = 0.0f;
    colorDelta[2] = 0.0f;
    colorDelta[3] = static_cast<float>(unitRandom() - baseColor[3]);
    position.y = static_cast<float>(-2.4 * unitRandom());
    position.z = static_cast<float>(2.0 * unitRandom());
}

void Disc::update() {
    DiscField& field = *currentField;
    // Read before a rebirth below can start a change of wedge.
    const float edge = field.scene->currentWedge->edgeLength;
    life = static_cast<float>((field.scene->sceneTime - birthTime) * kLifePerSecond);
    if (life > 1.0f) {
        // However many lives were missed (a long pause), the disc is reborn once.
        life -= std::trunc(life);
        field.tick();
        respawn();
    }
    position.x = (2.0f * size + edge) * life - size;
    angle = spin * life;
}
