// Disc life cycle on a real scene: birth times, rebirths, colour wraps, the spin floor, cells,
// and a long seeded run that must keep every value inside its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "disc_scene_fixture.h"
#include "discs/disc_state.h"

namespace {

// Both bounds are inclusive, and a NaN or an infinity counts as outside.
bool within(float value, float low, float high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The first broken invariant of the field and its discs, or an empty string.
std::string firstViolation(const DiscField& field) {
    // Checks the field first and then the discs in index order, and returns at the first broken
    // rule, so the message names one value or one disc.
    std::ostringstream out;
    const struct {
        const char* name;
        float value, low, high;
    } ranges[] = {
        {"sizeSpread", field.drift.sizeSpread, 0.001f, 0.25f},
        {"spinSpread", field.drift.spinSpread, 0, 3200},
        {"hueCenter", field.drift.hueCenter, 0, 1},
        {"hueSpread", field.drift.hueSpread, 0, 1},
        {"satCenter", field.drift.satCenter, 0.5f, 1},
        {"satSpread", field.drift.satSpread, 0, 0.5f},
        {"valCenter", field.drift.valCenter, 0, 1},
        {"valSpread", field.drift.valSpread, 0, 1},
    };
    // The ranges are those of the constructor's draws. Each path target lies in the same range, so
    // the values between start and target do too.
    for (const auto& range : ranges) {
        if (!within(range.value, range.low, range.high)) {
            out << range.name << " = " << range.value;
            return out.str();
        }
    }
    // The count may equal the length: that is the state after the last step of a path, before the
    // next tick starts a new one.
    if (field.drift.driftCount < 0 || field.drift.driftCount > field.drift.driftLength) {
        out << "driftCount " << field.drift.driftCount << " of " << field.drift.driftLength;
        return out.str();
    }
    if (field.drift.fieldImage < 0 || field.drift.fieldImage > 7) {
        out << "fieldImage " << field.drift.fieldImage;
        return out.str();
    }
    for (int i = 0; i < kDiscCount; ++i) {
        const Disc& d = field.discs[i];
        // The alpha pulses between baseColor[3] and this sum, so with both ends inside 0 to 1 the
        // values between them are inside as well.
        const float pulsedAlpha = d.baseColor[3] + d.colorDelta[3];
        // Several limits follow from the drift ranges: size is 0.25 plus at most 0.25, and the
        // upper spin limit is twice the largest spinSpread of 3200. The largest cellU, 0.875, is
        // the left edge of the last of eight cells, 7 x 0.125. The first three deltas must be
        // exactly 0, because only the alpha pulses and the colour itself stays put.
        const bool ok = d.image >= 0 && d.image <= 7 && within(d.life, 0, 1) && within(d.size, 0.25f, 0.5f) &&
                        within(d.spin, 720, 6400) && within(d.baseColor[0], 0, 1) &&
                        within(d.baseColor[1], 0, 1) && within(d.baseColor[2], 0, 1) &&
                        within(d.baseColor[3], 0.5f, 1) && within(pulsedAlpha, 0, 1) &&
                        d.colorDelta[0] == 0 && d.colorDelta[1] == 0 && d.colorDelta[2] == 0 &&
                        std::isfinite(d.position.x) && within(d.position.y, -2.4f, 0) &&
                        within(d.position.z, 0, 2) && std::isfinite(d.angle) && std::isfinite(d.birthTime) &&
                        within(d.cellU, 0, 0.875f) && d.cellWidth > 0 && d.cellHeight > 0;
        if (!ok) {
            out << "disc " << i << ": image " << d.image << " life " << d.life << " size " << d.size
                << " spin " << d.spin << " colour " << d.baseColor[0] << "," << d.baseColor[1] << ","
                << d.baseColor[2] << "," << d.baseColor[3] << " pulsed alpha " << pulsedAlpha << " position "
                << d.position.x << "," << d.position.y << "," << d.position.z;
            return out.str();
        }
    }
    return {};
}

// Folds the state of the discs and the drifting parameters into one number, so that two long runs
// can be compared with a single test. The bytes are hashed, not the rounded values, so a
// difference in the last bit of one float shows.
std::uint64_t fingerprint(const DiscField& field) {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The multiplication follows the exclusive or for each byte, which makes the result
            // depend on the order of the bytes as well as on their values.
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    // Field by field: a Disc has padding, whose bytes are whatever the allocation held.
    for (int i = 0; i < kDiscCount; ++i) {
        const Disc& d = field.discs[i];
        // Copying the floats into an array packs them without gaps, so that only real values are
        // hashed.
        const float floats[] = {d.position.x, d.position.y, d.position.z, d.life,      d.size,      d.spin,
                                d.angle,      d.cellU,      d.cellV,      d.cellWidth, d.cellHeight};
        mix(floats, sizeof(floats));
        mix(&d.birthTime, sizeof(d.birthTime));
        const std::int32_t integers[] = {d.image, d.boxFlag};
        mix(integers, sizeof(integers));
        mix(d.baseColor, sizeof(d.baseColor));
        mix(d.colorDelta, sizeof(d.colorDelta));
    }
    const float parameters[] = {field.drift.sizeSpread, field.drift.spinSpread, field.drift.hueCenter,
                                field.drift.hueSpread,  field.drift.satCenter,  field.drift.satSpread,
                                field.drift.valCenter,  field.drift.valSpread};
    mix(parameters, sizeof(parameters));
    return hash;
}

}  // namespace

class DiscLife : public DiscSceneTest {
protected:
    // Holds the drift still for a long path, so a tick can be seen as one step of driftCount.
    void startLongPath() { field->newTargets(1000.0f); }
};

// Checks the state the fixture leaves after setting up the scene and field, before a frame has
// been run.
TEST_F(DiscLife, InitPlacesAHundredDiscsAndLoadsBothMasksIntoOneMaskSet) {
    ASSERT_NE(field->discs, nullptr);
    ASSERT_NE(field->masks, nullptr);
    EXPECT_EQ(currentField, field.get());
    EXPECT_FALSE(field->drift.mixedImages);
    // Until the first update every disc shows the field-wide image.
    for (int i = 0; i < kDiscCount; ++i) {
        EXPECT_EQ(field->discs[i].image, field->drift.fieldImage);
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    // The first update switches mixedImages on. From then on a varied disc draws an image of its
    // own when it is born, while a uniform one still takes the field's.
    field->update();
    EXPECT_TRUE(field->drift.mixedImages);
}

// A life lasts 20 seconds, and disc i starts at life i/99, so its birth lies that share of 20
// seconds in the past. Disc 50 has a life of about 0.505 and was born about 10.1 seconds before
// the scene time.
TEST_F(DiscLife, ResetDiscsSpreadsBirthsEvenlyOverOneLifeWithoutTicking) {
    scene->sceneTime = 37.5;
    // A long path makes ticks countable: each rebirth adds one to driftCount, where a short path
    // could end and set the count back to 0.
    startLongPath();
    field->resetDiscs();
    EXPECT_EQ(field->drift.driftCount, 0);
    EXPECT_EQ(field->discs[0].life, 0.0f);
    EXPECT_FLOAT_EQ(field->discs[99].life, 1.0f);
    for (int i = 0; i < kDiscCount; ++i) {
        EXPECT_NEAR(field->discs[i].birthTime, 37.5 - 20.0 * i * 0.01010101, 1e-4f) << "disc " << i;
    }
    // The last disc, at life 1, is reborn as soon as scene time moves on, and only it.
    scene->sceneTime += 0.001;
    field->update();
    // One tick means one rebirth. Disc 98 is only at a life of about 0.99 and has another 0.2
    // seconds to go.
    EXPECT_EQ(field->drift.driftCount, 1);
    EXPECT_LT(field->discs[99].life, 0.01f);
}

// 45 seconds are 2.25 lives. The two whole lives are dropped in a single rebirth with a single
// tick, and the disc goes on at 0.25 with its birth set to 55 - 5 = 50.
TEST_F(DiscLife, ADiscLongOverdueIsRebornOnceAtTheFractionOfItsLife) {
    scene->sceneTime = 10.0;
    field->resetDiscs();
    // Comes after the reset so that driftCount is 0 when the overdue disc is updated.
    startLongPath();
    Disc& disc = field->discs[0];
    scene->sceneTime = 55.0;  // 45 seconds after its birth
    disc.update();
    EXPECT_NEAR(disc.life, 0.25f, 1e-5f);
    EXPECT_EQ(field->drift.driftCount, 1);
    EXPECT_NEAR(disc.birthTime, 50.0, 1e-4f);
    // The path runs from -size at life 0 to edgeLength() + size at life 1. Size and spin are read
    // after the update, since the rebirth drew new ones.
    EXPECT_NEAR(disc.position.x, (2 * disc.size + edgeLength()) * disc.life - disc.size, 1e-5f);
    EXPECT_NEAR(disc.angle, disc.spin * disc.life, 1e-2f);
}

// Only a life above 1 is a rebirth. Here the life is (40 - 20) / 20, which is exactly 1 in
// floating point, so the comparison itself is tested.
TEST_F(DiscLife, ALifeOfExactlyOneIsNotARebirthAndStandsPastTheEdge) {
    startLongPath();
    Disc& disc = field->discs[5];
    disc.birthTime = 20.0;
    scene->sceneTime = 40.0;
    disc.update();
    EXPECT_EQ(disc.life, 1.0f);
    EXPECT_EQ(field->drift.driftCount, 0);
    // At life 1 the position is (2 * size + edge) - size, one size beyond the far edge. At life 0,
    // below, it is one size before the near one.
    EXPECT_FLOAT_EQ(disc.position.x, edgeLength() + disc.size);

    // Setting the birth to the present gives a life of 0 without a rebirth, so the disc keeps its
    // size.
    disc.birthTime = scene->sceneTime;
    disc.update();
    EXPECT_FLOAT_EQ(disc.position.x, -disc.size);
}

// The first three values are the centres given to the field, the last three the components
// expected after wrapping.
struct WrapCase {
    float hueCenter, satCenter, valCenter;
    float h, s, v;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << "centres " << c.hueCenter << "," << c.satCenter << "," << c.valCenter;
}

class DiscColourWrap : public DiscSceneTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(DiscColourWrap, HueSaturationAndValueWrapSeparatelyIntoTheUnitRange) {
    const WrapCase& c = GetParam();
    // With no spread the colour is the centre itself, wrapped.
    field->drift.hueCenter = c.hueCenter;
    field->drift.satCenter = c.satCenter;
    field->drift.valCenter = c.valCenter;
    // The spreads have to be 0, as otherwise the random draws of the birth would shift the colour
    // away from the centres.
    field->drift.hueSpread = field->drift.satSpread = field->drift.valSpread = 0;
    Disc& disc = field->discs[3];
    disc.respawn();
    const Rgb expected = hsvToRgb(c.h, c.s, c.v);
    EXPECT_FLOAT_EQ(disc.baseColor[0], expected.r);
    EXPECT_FLOAT_EQ(disc.baseColor[1], expected.g);
    EXPECT_FLOAT_EQ(disc.baseColor[2], expected.b);
}

// A value outside 0 to 1 is moved by a whole unit: -0.25 becomes 0.75 and 1.25 becomes 0.25.
// Exactly 1 stays 1, which matters for the value in the second case: wrapped to 0, it would make
// the disc black.
INSTANTIATE_TEST_SUITE_P(Wraps, DiscColourWrap,
                         testing::Values(WrapCase{-0.25f, 1.25f, 1.5f, 0.75f, 0.25f, 0.5f},
                                         WrapCase{0.3f, 1.2f, 1.0f, 0.3f, 0.2f, 1.0f},
                                         WrapCase{1.0f, 0.75f, -0.5f, 1.0f, 0.75f, 0.5f}));

// A spread of 100 puts both modes below the floor, so the spin must come out as exactly 720 for
// every disc, whatever was drawn.
TEST_F(DiscLife, SpinNeverFallsBelow720ForUniformOrVariedDiscs) {
    field->drift.spinSpread = 100;
    for (bool uniform : {true, false}) {
        field->drift.uniform = uniform;
        for (int i = 0; i < kDiscCount; ++i) {
            field->discs[i].respawn();
            ASSERT_EQ(field->discs[i].spin, 720.0f) << "uniform " << uniform << " disc " << i;
        }
    }
}

// A uniform field overrides mixedImages, which is switched on here to show that the discs still
// take image 6. The size is 0.25 + 0.2 = 0.45, and a spin of 2000 is above the floor and so passes
// unchanged.
TEST_F(DiscLife, UniformDiscsShareTheFieldsSizeSpinAndImage) {
    field->drift.uniform = true;
    field->drift.mixedImages = true;
    field->drift.sizeSpread = 0.2f;
    field->drift.spinSpread = 2000;
    field->drift.fieldImage = 6;
    for (int i = 0; i < kDiscCount; ++i) {
        Disc& disc = field->discs[i];
        disc.respawn();
        ASSERT_FLOAT_EQ(disc.size, 0.45f);
        ASSERT_EQ(disc.spin, 2000.0f);
        ASSERT_EQ(disc.image, 6);
    }
}

struct CellCase {
    const char* name;
    int width, height;
    float cellWidth, cellHeight;
};

void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class DiscCell : public DiscSceneTest, public testing::WithParamInterface<CellCase> {};

// A cell covers 64 texels each way, so its share of the mask is 64 / width by 64 / height: a mask
// of 1024 x 128 gives 0.0625 by 0.5. If either size is 0 the division is not possible, and both
// shares fall back to those of a 512 x 64 mask.
TEST_P(DiscCell, CellsFollowTheMaskSizeAndAMissingMaskFallsBackToEightFullHeightCells) {
    const CellCase& c = GetParam();
    // Only the recorded size is changed, since the cell is worked out from these numbers and
    // nothing is drawn. It has to be set before respawn, which computes the cell.
    field->masks->discMask.width = c.width;
    field->masks->discMask.height = c.height;
    // Uniform discs take fieldImage, which lets the loop choose the image instead of leaving it to
    // a draw.
    field->drift.uniform = true;
    for (int image = 0; image < 8; ++image) {
        field->drift.fieldImage = image;
        Disc& disc = field->discs[image];
        disc.respawn();
        // The cells lie side by side in one row, so image 3 starts at 3 x 0.125 = 0.375 on the
        // standard mask, and cellV stays 0.
        EXPECT_FLOAT_EQ(disc.cellU, image * c.cellWidth) << "image " << image;
        EXPECT_EQ(disc.cellV, 0.0f);
        EXPECT_FLOAT_EQ(disc.cellWidth, c.cellWidth);
        EXPECT_FLOAT_EQ(disc.cellHeight, c.cellHeight);
    }
}

// The last two cases have one size missing and the other valid, so a fallback that tested only
// width or only height would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Masks, DiscCell,
    testing::Values(CellCase{"Standard", 512, 64, 0.125f, 1.0f}, CellCase{"Larger", 1024, 128, 0.0625f, 0.5f},
                    CellCase{"NotLoaded", 0, 0, 0.125f, 1.0f}, CellCase{"NoHeight", 512, 0, 0.125f, 1.0f},
                    CellCase{"NoWidth", 0, 64, 0.125f, 1.0f}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(DiscLife, ASeededLongRunStaysInsideEveryRangeAndRepeatsItself) {
    // Stepped scene time with the odd long pause and re-seed, as a minimised window or the
    // down-arrow key would give.
    const auto run = [this](int& rebirths) {
        // Disc paths depend on the wedge, which the scene chose at random and the run changes.
        scene->selectWedge(0, false);
        // The same seed, wedge and starting time give both runs the same beginning, without which
        // their fingerprints could not be compared.
        makeField(4242);
        scene->sceneTime = 100.0;
        field->resetDiscs();
        float lives[kDiscCount];
        rebirths = 0;
        for (int frame = 1; frame <= 40000; ++frame) {
            // Every 997th frame jumps by 45 seconds, or 2.25 lives, so that all discs are overdue
            // at once. The other frames advance a life by 0.005.
            scene->sceneTime += (frame % 997 == 0) ? 45.0 : 0.1;
            // Comes before the lives are recorded, so that a life lowered by the reset is not
            // counted as a rebirth.
            if (frame % 5003 == 0) {
                field->newTargets(0.5f);
                field->resetDiscs();
            }
            for (int i = 0; i < kDiscCount; ++i) {
                lives[i] = field->discs[i].life;
            }
            field->update();
            for (int i = 0; i < kDiscCount; ++i) {
                // A rebirth is seen as a drop in life. After a long pause only some of them show:
                // a disc at 0.8 comes back at 0.05 and counts, one at 0.3 comes back at 0.55 and
                // does not.
                rebirths += field->discs[i].life < lives[i] ? 1 : 0;
            }
            const std::string violation = firstViolation(*field);
            if (!violation.empty()) {
                ADD_FAILURE() << "frame " << frame << ": " << violation;
                // Stops at the first bad frame instead of reporting thousands that follow from it.
                // Two runs returning 0 would match, but the failure has already been recorded.
                return std::uint64_t{0};
            }
        }
        return fingerprint(*field);
    };
    int rebirths = 0;
    const std::uint64_t first = run(rebirths);
    // The 39960 short steps make about 200 lives for each of 100 discs, and the 40 pauses add
    // roughly 25 visible rebirths each, so about 21000 are expected. Far fewer would mean that
    // discs had stopped being reborn and the range checks had little to look at.
    EXPECT_GT(rebirths, 20000);
    int again = 0;
    EXPECT_EQ(run(again), first);
    // Read only after the second run has finished, because the run sets it through the reference.
    EXPECT_EQ(again, rebirths);
}

// A birth from a known point of the random sequence, as the program has always drawn it: the
// number of values it takes and the looks they give. Values taken in another order, or one value
// too many or too few, give other looks and put every later birth out of step.
struct BirthCase {
    const char* mode;
    bool uniform;
    bool mixedImages;
    unsigned int seed;
    // A uniform birth takes 8 values. A varied one takes 2 more, for its own spin and size, and 1
    // more again when images are mixed.
    int draws;
    float spin;
    float size;
    int image;
    float color[4];
    // The alpha at the other end of the pulse. The disc stores it as a difference from the base
    // alpha, so the test adds the two.
    float secondAlpha;
    float y;
    float z;
};

void PrintTo(const BirthCase& c, std::ostream* out) {
    *out << c.mode << " seed " << c.seed;
}

class DiscBirth : public DiscSceneTest, public testing::WithParamInterface<BirthCase> {};

// Sets the inputs of a birth to fixed values, so that the looks depend on the seed and the mode
// alone.
TEST_P(DiscBirth, FromAKnownSeedTakesItsValuesInTheFixedOrder) {
    const BirthCase& c = GetParam();
    // A reference, so the assignments below change the field itself and are what respawn reads.
    FieldDrift& drift = field->drift;
    drift.uniform = c.uniform;
    drift.mixedImages = c.mixedImages;
    drift.sizeSpread = 0.2f;
    drift.spinSpread = 3000;
    drift.fieldImage = 5;
    drift.hueCenter = 0.5f;
    drift.hueSpread = 0.5f;
    drift.satCenter = 0.75f;
    drift.satSpread = 0.5f;
    drift.valCenter = 0.5f;
    drift.valSpread = 0.5f;
    scene->sceneTime = 30.0;
    Disc& disc = field->discs[3];
    // The birth keeps this life and dates itself back by it: 30 - 0.5 x 20 = 20.
    disc.life = 0.5f;

    seedRandom(c.seed);
    disc.respawn();
    // Takes the next value of the sequence as a mark of how far the birth advanced it. Skipping
    // c.draws values from the same seed must lead to the same mark, which pins the count even
    // where the looks happen to agree.
    const int nextAfterBirth = nextRandom();
    seedRandom(c.seed);
    for (int i = 0; i < c.draws; ++i) {
        nextRandom();
    }
    EXPECT_EQ(nextRandom(), nextAfterBirth) << "the birth took another number of values";

    EXPECT_EQ(disc.birthTime, 20.0) << "born at its life's phase, not at the scene time";
    EXPECT_EQ(disc.boxFlag, 1);
    EXPECT_FLOAT_EQ(disc.spin, c.spin);
    EXPECT_FLOAT_EQ(disc.size, c.size);
    EXPECT_EQ(disc.image, c.image);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(disc.baseColor[k], c.color[k]) << "component " << k;
    }
    EXPECT_FLOAT_EQ(disc.baseColor[3] + disc.colorDelta[3], c.secondAlpha);
    EXPECT_FLOAT_EQ(disc.position.y, c.y);
    EXPECT_FLOAT_EQ(disc.position.z, c.z);
}

// For one seed, both varied modes give the same spin and size but different colours: those two are
// drawn before the image, and the extra image draw shifts all that follows. Seed 1234 gives a
// varied spin at the floor of 720.
INSTANTIATE_TEST_SUITE_P(Modes, DiscBirth,
                         testing::Values(BirthCase{"Uniform",
                                                   true,
                                                   true,
                                                   7u,
                                                   8,
                                                   3000.0f,
                                                   0.449999988f,
                                                   5,
                                                   {0.0957293361f, 0.332543015f, 0.357425153f, 0.736838877f},
                                                   0.198858619f,
                                                   -2.20846581f,
                                                   0.719870627f},
                                         BirthCase{"Uniform",
                                                   true,
                                                   true,
                                                   1234u,
                                                   8,
                                                   3000.0f,
                                                   0.449999988f,
                                                   5,
                                                   {0.245180979f, 0.383640558f, 0.117116496f, 0.851817369f},
                                                   0.235511363f,
                                                   -1.11873531f,
                                                   1.49589527f},
                                         BirthCase{"VariedMixedImages",
                                                   false,
                                                   true,
                                                   7u,
                                                   11,
                                                   3190.16089f,
                                                   0.342867821f,
                                                   1,
                                                   {0.284444064f, 0.710097075f, 0.676484704f, 0.679967642f},
                                                   0.846186697f,
                                                   -1.49008453f,
                                                   0.294076353f},
                                         BirthCase{"VariedMixedImages",
                                                   false,
                                                   true,
                                                   1234u,
                                                   11,
                                                   720.0f,
                                                   0.327889353f,
                                                   2,
                                                   {0.184650719f, 0.300764352f, 0.483069867f, 0.873973787f},
                                                   0.123783052f,
                                                   -0.974443793f,
                                                   1.21738338f},
                                         BirthCase{"VariedFieldImage",
                                                   false,
                                                   false,
                                                   7u,
                                                   10,
                                                   3190.16089f,
                                                   0.342867821f,
                                                   5,
                                                   {0.0919562131f, 0.349429309f, 0.129174143f, 0.960097075f},
                                                   0.359935284f,
                                                   -2.03084803f,
                                                   1.24173713f},
                                         BirthCase{"VariedFieldImage",
                                                   false,
                                                   false,
                                                   1234u,
                                                   10,
                                                   720.0f,
                                                   0.327889353f,
                                                   5,
                                                   {0.0544950031f, 0.367755681f, 0.149050593f, 0.733069837f},
                                                   0.747947633f,
                                                   -0.297079384f,
                                                   0.812036514f}),
                         [](const testing::TestParamInfo<BirthCase>& info) {
                             // Each mode occurs with two seeds, so the seed is needed to keep the
                             // test names unique, as GoogleTest requires.
                             return std::string(info.param.mode) + "Seed" + std::to_string(info.param.seed);
                         });
