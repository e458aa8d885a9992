// The frame rate a person chooses for the saver: read from the settings file, the switch and the
// registry alike, the switch over what is stored, and held by the shell's pacing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_pacer.h"
#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"
#include "app/saved_settings.h"
#include "app/settings_file.h"
#include "app/start_mode.h"
#include "app/window_role.h"

namespace {

struct RateCase {
    const char* text;
    bool taken;
    std::int32_t framesPerSecond;
};

// Each written as the value of the file's line, of the switch and (where a number) of the registry.
const RateCase kRates[] = {
    {"60", true, 60},   {"5", true, 5},    {"144", true, 144}, {"30", true, 30},
    {"4", false, 0},    {"145", false, 0}, {"0", false, 0},    {"1000", false, 0},
    {"60.5", false, 0}, {"-30", false, 0}, {"", false, 0},     {"sixty", false, 0},
};

class FramesPerSecond : public testing::TestWithParam<RateCase> {};

TEST_P(FramesPerSecond, AreReadAlikeFromTheFileAndTheSwitch) {
    const RateCase& rate = GetParam();
    // A file of its own: the cases may run side by side.
    std::string path = testing::TempDir() + "prismhollow-fps-XXXXXX";
    const int descriptor = mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    std::FILE* file = fdopen(descriptor, "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "fps = %s\n", rate.text);
    std::fclose(file);
    std::vector<std::string> ignored;
    const SettingChoices fromFile = readSettingsFile(path, ignored);
    std::remove(path.c_str());

    const StartMode fromSwitch = parseStartMode({"/s", "--fps", rate.text}, nullptr);
    if (rate.taken) {
        EXPECT_EQ(fromFile.framesPerSecond, rate.framesPerSecond);
        EXPECT_TRUE(ignored.empty());
        EXPECT_EQ(fromSwitch.kind, StartKind::Saver) << fromSwitch.error;
        EXPECT_EQ(fromSwitch.switches.framesPerSecond, rate.framesPerSecond);
        return;
    }
    EXPECT_FALSE(fromFile.framesPerSecond.has_value());
    ASSERT_EQ(ignored.size(), 1U);
    EXPECT_NE(ignored[0].find(":1: \"" + std::string(rate.text) +
                              "\" is not a value of fps (a whole number from 5 to 144)"),
              std::string::npos)
        << ignored[0];
    EXPECT_EQ(fromSwitch.kind, StartKind::Invalid);
    EXPECT_EQ(fromSwitch.error,
              "--fps: \"" + std::string(rate.text) + "\" is not a number of frames a second (5 to 144)");
}

INSTANTIATE_TEST_SUITE_P(Rates, FramesPerSecond, testing::ValuesIn(kRates),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

SavedValue dword(DWORD number) {
    return SavedValue{ERROR_SUCCESS, REG_DWORD, sizeof(DWORD), number};
}

TEST(FramesPerSecondStored, TheRegistryKeepsTheRangeAndTheDefault) {
    const struct {
        SavedValue value;
        std::int32_t framesPerSecond;
    } cases[] = {
        {dword(60), 60},
        {dword(5), 5},
        {dword(144), 144},
        {dword(4), kDefaultFramesPerSecond},
        {dword(145), kDefaultFramesPerSecond},
        {SavedValue{}, kDefaultFramesPerSecond},
        {SavedValue{ERROR_SUCCESS, 1, sizeof(DWORD), 60}, kDefaultFramesPerSecond},  // a string
    };
    for (const auto& testCase : cases) {
        SavedValues values;
        values.framesPerSecond = testCase.value;
        EXPECT_EQ(settingsFromSaved(values).framesPerSecond, testCase.framesPerSecond)
            << testCase.value.number;
    }
}

// The switch wins over what is stored; the saver forms pace at the stored rate, 30 by default, and
// the program on its own keeps its own pacing unless the switch is given.
TEST(FramesPerSecondStored, TheSwitchWinsAndOnlyTheSaverFormsPaceByDefault) {
    RunSettings stored;
    stored.framesPerSecond = 60;
    const StartMode saverWithSwitch = parseStartMode({"--fps", "20", "/s"}, nullptr);
    EXPECT_EQ(withChoices(stored, saverWithSwitch.switches).framesPerSecond, 20);

    const struct {
        std::vector<std::string> arguments;
        std::int32_t storedRate;
        std::int32_t paced;
    } cases[] = {
        {{}, 60, 0},
        {{"--fps", "50"}, 60, 50},
        {{"/s"}, kDefaultFramesPerSecond, kDefaultFramesPerSecond},
        {{"/s"}, 60, 60},
        {{"/s", "--fps", "100"}, 60, 100},
        {{"--window-id", "5"}, 12, 12},
        {{"/p", "5", "--fps", "144"}, 12, 144},
    };
    for (const auto& testCase : cases) {
        const StartMode start = parseStartMode(testCase.arguments, nullptr);
        RunSettings settings;
        if (readsStoredSettings(start)) {
            settings.framesPerSecond = testCase.storedRate;
        }
        const WindowRole role = windowRoleFor(start, withChoices(settings, start.switches));
        EXPECT_EQ(role.framesPerSecond, testCase.paced) << testing::PrintToString(testCase.arguments);
    }
}

// The pacing holds the rate within 5 % whatever a frame takes to draw, as long as it fits a frame's
// time, and after a rest it starts again without a burst of frames.
class FramePacing : public testing::Test {
protected:
    static constexpr std::int64_t kCountsPerSecond = 10000000;  // the Windows counter's usual rate
    void SetUp() override { useManualPerformanceCounter(kCountsPerSecond, 5 * kCountsPerSecond); }
    void TearDown() override { resetPlatformState(); }
    static void advanceMs(double ms) {
        advanceManualPerformanceCounter(static_cast<std::int64_t>(ms * kCountsPerSecond / 1000));
    }
};

TEST_F(FramePacing, HoldsTheChosenRateWithinFivePercent) {
    for (const std::int32_t rate : {5, 24, 30, 60, 100, 144}) {
        for (const double drawingMs : {0.0, 1.5, 4.0}) {
            FramePacer pacer;
            int frames = 0;
            double elapsedMs = 0;
            while (elapsedMs < 10000) {
                advanceMs(drawingMs);
                // Sleep never wakes early, and often a little late.
                const double waitMs = pacer.waitAfterFrame(rate) + 0.3;
                advanceMs(waitMs);
                elapsedMs += drawingMs + waitMs;
                ++frames;
            }
            const double measured = frames * 1000.0 / elapsedMs;
            EXPECT_NEAR(measured, rate, rate * 0.05) << rate << " a second, frames of " << drawingMs << " ms";
        }
    }
}

TEST_F(FramePacing, ARestStartsTheScheduleAgain) {
    FramePacer pacer;
    for (int frame = 0; frame < 10; ++frame) {
        advanceMs(pacer.waitAfterFrame(50));
    }
    advanceMs(3000);
    EXPECT_GE(pacer.waitAfterFrame(50), 19U) << "frames missed while resting are not made up";
}

}  // namespace
