// The particle layer: a hundred discs, the mask textures they are cut from, and eight appearance
// parameters that drift from one random setting to the next, one step per disc rebirth.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/mask_image.h"
#include "discs/disc.h"

class Kaleidoscope;

constexpr int kDiscCount = 100;
constexpr int kDriftParameters = 8;

// The field's drifting state: the eight appearance parameters, the path they are on, and the
// field-wide choices that change from path to path. A plain copy saves or restores a field's look.
struct FieldDrift {
    float sizeSpread = 0.0f;
    float spinSpread = 0.0f;
    float hueCenter = 0.0f;
    float hueSpread = 0.0f;
    float satCenter = 0.0f;
    float satSpread = 0.0f;
    float valCenter = 0.0f;
    float valSpread = 0.0f;
    std::int32_t driftCount = 0;
    std::int32_t driftLength = 0;
    bool uniform = false;
    float driftStart[kDriftParameters] = {};
    float driftDelta[kDriftParameters] = {};
    std::int32_t fieldImage = 0;
    bool mixedImages = false;
};

class DiscField {
public:
    // No GL calls; init() does the GL part once the window's context is current.
    explicit DiscField(Kaleidoscope* owner);
    ~DiscField();
    DiscField(const DiscField&) = delete;
    DiscField& operator=(const DiscField&) = delete;

    void init();
    void resetDiscs();
    void update();
    void tick();
    void newTargets(float x);

    // The still logo strip alone, in the disc layer's state; blending and texturing are left off.
    void drawLogo() const;
    // The disc layer's state and the figure's slow turn, after the logo strip when asked for.
    void beginDraw(bool withLogo);
    // The discs of one pass, placed in drawing order, without those that the given clip planes
    // (null for none) cut away whole; `placed` holds kDiscCount. Returns how many were placed.
    // `pixelsPerUnit` is the pass's scale at unit distance from the eye (0 draws every face whole).
    int placeDiscs(const double* plane0, const double* plane1, float pixelsPerUnit, PlacedDisc* placed) const;
    void endDraw();
    // Whether the discs' shapes come from their mask's alpha alone (or from no mask), so that
    // drawPlacedDiscCoverage draws their coverage.
    bool shapedByAlpha() const;
    // The texture the discs are cut from; 0 when the masks could not be made.
    unsigned int discTexture() const;

    // Null when there was no memory for them, as is `masks`.
    std::unique_ptr<Disc[]> discs;
    Kaleidoscope* scene = nullptr;
    FieldDrift drift;
    std::int32_t imageCount = 8;
    std::unique_ptr<MaskSet> masks;
};

// The logo strip's colour cycle at a scene time: 1 shows it yellow, 0 blue.
float logoShade(double sceneTime);
// The figure's slow clockwise turn at a scene time, one degree a second, in degrees within
// (-360, 0]. It is reduced in double precision: a float of the whole count of degrees would turn
// in visible jumps after days.
float figureTurn(double sceneTime);
