// The scene's keyboard commands on a real scene: wedge stepping with wrap-around, digits, the
// toggles, re-seeding, and the keys that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/platform_testing.h"
#include "app/platform/win32_api.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "support/headless_gl.h"

namespace {

// Gives each test a fresh scene in its own context, on a clock that moves only when the test
// advances it.
class KeyCommands : public testing::Test {
protected:
    void SetUp() override {
        // Installed before the scene is built, so that its first clock reading already comes from
        // the manual counter, at one million counts per second.
        useManualPerformanceCounter(1000000, 0);
        gl = new HeadlessGl(160, 120);
        // A failure here ends SetUp early, but TearDown still runs. The scene pointer is then
        // null, which delete accepts.
        ASSERT_TRUE(gl->ready());
        scene = new Kaleidoscope(160, 120);
    }
    void TearDown() override {
        // The scene goes first, because its destructor deletes textures and needs the context for
        // that.
        delete scene;
        delete gl;
    }

    // Selects configuration `index` at once, with no glide running.
    void startAt(int index) {
        scene->selectWedge(index, false);
        // The transition is a global shared by all scenes, so a glide left from before is cleared
        // here.
        wedgeTransition = WedgeTransition{};
    }

    HeadlessGl* gl = nullptr;
    Kaleidoscope* scene = nullptr;
};

struct WedgeKey {
    const char* name;
    int startIndex;
    unsigned int key;
    int expectedIndex;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const WedgeKey& c, std::ostream* out) {
    *out << c.name;
}

class WedgeKeys : public KeyCommands, public testing::WithParamInterface<WedgeKey> {};

TEST_P(WedgeKeys, SelectTheirConfigurationWithAGlide) {
    startAt(GetParam().startIndex);
    scene->handleKey(GetParam().key);
    // The index and the pointer switch at once; only the angle takes time to reach its target.
    EXPECT_EQ(scene->currentWedgeIndex, GetParam().expectedIndex);
    EXPECT_EQ(scene->currentWedge, &scene->wedges[GetParam().expectedIndex]);
    EXPECT_TRUE(wedgeTransition.inProgress) << "every keyboard choice glides";
    EXPECT_FLOAT_EQ(wedgeTransition.targetAngle, scene->wedges[GetParam().expectedIndex].angle);
}

// Arrows step by one around eight configurations. Digit d picks index d - 1, so '5' gives index 4,
// which has 10 + 2 * 4 = 18 wedges.
INSTANTIATE_TEST_SUITE_P(
    Table, WedgeKeys,
    testing::Values(WedgeKey{"LeftWrapsToLast", 0, VK_LEFT, 7}, WedgeKey{"LeftSteps", 5, VK_LEFT, 4},
                    WedgeKey{"RightWrapsToFirst", 7, VK_RIGHT, 0}, WedgeKey{"RightSteps", 2, VK_RIGHT, 3},
                    WedgeKey{"OneIsTenWedges", 4, '1', 0}, WedgeKey{"FiveIsEighteen", 0, '5', 4},
                    WedgeKey{"EightIsTwentyFour", 0, '8', 7}),
    [](const testing::TestParamInfo<WedgeKey>& info) { return std::string(info.param.name); });

TEST_F(KeyCommands, KeysWithoutACommandChangeNothing) {
    startAt(3);
    // '0' and '9' lie just outside the digits in use. Function key codes are consecutive, so the
    // two sums are F2 and F12.
    std::vector<unsigned int> idle = {'0', '9', VK_SPACE, VK_RETURN, VK_TAB, VK_F1 + 1, VK_F10 + 2, 'P'};
    // Keypad digits have codes of their own, apart from '0' to '9', so they must not select a
    // configuration.
    for (unsigned int key = VK_NUMPAD0; key <= VK_NUMPAD0 + 9; ++key) {
        idle.push_back(key);
    }
    for (unsigned int letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter != 'M' && letter != 'S') {
            idle.push_back(letter);
        }
    }
    // The down arrow changes the drift and none of the other values checked below, so a key that
    // wrongly re-seeds the scene would show only here.
    const std::int32_t driftLength = scene->discField->drift.driftLength;
    for (unsigned int key : idle) {
        scene->handleKey(key);
        EXPECT_EQ(scene->currentWedgeIndex, 3) << std::hex << key;
        EXPECT_FALSE(wedgeTransition.inProgress) << std::hex << key;
        EXPECT_FALSE(scene->mirrorsOff) << std::hex << key;
        EXPECT_FALSE(scene->glowOff) << std::hex << key;
        EXPECT_EQ(scene->discField->drift.driftLength, driftLength) << std::hex << key;
    }
}

TEST_F(KeyCommands, UpArrowAndSAreOneGlowToggleAndMTogglesMirrors) {
    scene->handleKey(VK_UP);
    EXPECT_TRUE(scene->glowOff);
    scene->handleKey('S');
    EXPECT_FALSE(scene->glowOff) << "S undoes the up arrow";
    scene->handleKey('S');
    scene->handleKey('S');
    EXPECT_FALSE(scene->glowOff) << "two presses restore the glow";

    scene->handleKey('M');
    EXPECT_TRUE(scene->mirrorsOff);
    scene->handleKey('M');
    EXPECT_FALSE(scene->mirrorsOff);
}

TEST_F(KeyCommands, DownArrowStartsATwoStepDriftAndReplacesEveryDisc) {
    // Seven seconds at the fixture's rate, so that birth times are measured from a moment other
    // than zero.
    advanceManualPerformanceCounter(std::int64_t{7} * 1000000);
    scene->updateClock();
    const double now = scene->sceneTime;
    scene->handleKey(VK_DOWN);
    DiscField& field = *scene->discField;
    EXPECT_EQ(field.drift.driftLength, 2);
    EXPECT_EQ(field.drift.driftCount, 0);
    for (int i = 0; i < kDiscCount; ++i) {
        // The factor is about 1 / 99, which spreads the ages evenly. Disc 50 is at 0.505 of its 20
        // second life, so it was born 10.1 seconds before now.
        EXPECT_FLOAT_EQ(field.discs[i].life, static_cast<float>(i) * 0.01010101f) << i;
        EXPECT_NEAR(field.discs[i].birthTime, now - 20.0 * field.discs[i].life, 1e-4) << i;
    }
}

}  // namespace
