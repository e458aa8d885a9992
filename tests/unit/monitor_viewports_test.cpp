// A window over several monitors: each monitor's place in it, and the figure drawn once per
// monitor exactly as a window of that monitor's size alone would show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene_test_support.h"

// Found by argument lookup, which does not look into an unnamed namespace.
inline bool operator==(const SceneViewport& a, const SceneViewport& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline void PrintTo(const SceneViewport& v, std::ostream* out) {
    *out << v.width << "x" << v.height << "+" << v.x << "+" << v.y;
}

namespace {

struct LayoutCase {
    const char* name;
    ScreenLayout layout;
    std::vector<SceneViewport> viewports;
};

void PrintTo(const LayoutCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Screen rectangles have y growing downwards from the primary's top; viewports count from the
// window's bottom left.
const LayoutCase kLayouts[] = {
    {"One", {{0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}}, {{0, 0, 1920, 1080}}},
    {"SecondRight",
     {{0, 0, 2560, 720}, {{0, 0, 1280, 720}, {1280, 0, 2560, 720}}},
     {{0, 0, 1280, 720}, {1280, 0, 1280, 720}}},
    {"SecondLeft",
     {{-1280, 0, 1280, 720}, {{0, 0, 1280, 720}, {-1280, 0, 0, 720}}},
     {{1280, 0, 1280, 720}, {0, 0, 1280, 720}}},
    {"SmallerAboveAndLeft",
     {{-800, -600, 1920, 1080}, {{0, 0, 1920, 1080}, {-800, -600, 0, 0}}},
     {{800, 0, 1920, 1080}, {0, 1080, 800, 600}}},
    {"SmallerRightTopsAligned",
     {{0, 0, 2944, 1080}, {{0, 0, 1920, 1080}, {1920, 0, 2944, 768}}},
     {{0, 0, 1920, 1080}, {1920, 312, 1024, 768}}},
    {"MirroredTwice", {{0, 0, 1280, 720}, {{0, 0, 1280, 720}, {0, 0, 1280, 720}}}, {{0, 0, 1280, 720}}},
    {"NoMonitors", {{0, 0, 0, 0}, {}}, {}},
};

class MonitorLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(MonitorLayouts, BecomeViewportsOfTheWindowOverTheVirtualScreen) {
    EXPECT_EQ(monitorViewports(GetParam().layout), GetParam().viewports);
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorLayouts, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

// The saver's monitor choice: the same layouts as one viewport over them all, or the primary's
// alone, wherever it is listed.
struct ChoiceCase {
    const char* name;
    ScreenLayout layout;
    MonitorChoice choice;
    std::vector<SceneViewport> viewports;
};

void PrintTo(const ChoiceCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

const ChoiceCase kChoices[] = {
    {"EachIsEveryMonitor",
     {{-1280, 0, 1280, 720}, {{0, 0, 1280, 720}, {-1280, 0, 0, 720}}, 0},
     MonitorChoice::Each,
     {{1280, 0, 1280, 720}, {0, 0, 1280, 720}}},
    {"SpanSecondLeft",
     {{-1024, 0, 1280, 768}, {{0, 0, 1280, 720}, {-1024, 0, 0, 768}}, 0},
     MonitorChoice::Span,
     {{0, 0, 2304, 768}}},
    {"SpanOneMonitor",
     {{0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}, 0},
     MonitorChoice::Span,
     {{0, 0, 1920, 1080}}},
    // X's coordinates: the primary right of the other monitor, neither at (0, 0).
    {"MainAtXsCoordinates",
     {{0, 0, 2304, 768}, {{1024, 0, 2304, 720}, {0, 0, 1024, 768}}, 0},
     MonitorChoice::Main,
     {{1024, 48, 1280, 720}}},
    {"MainOfNoMonitors", {{0, 0, 0, 0}, {}, 0}, MonitorChoice::Main, {}},
    {"MainListedFirst",
     {{0, 0, 2560, 720}, {{0, 0, 1280, 720}, {1280, 0, 2560, 720}}, 0},
     MonitorChoice::Main,
     {{0, 0, 1280, 720}}},
    {"MainListedLastAndLower",
     {{-1024, 0, 1280, 768}, {{-1024, 0, 0, 768}, {0, 0, 1280, 720}}, 1},
     MonitorChoice::Main,
     {{1024, 48, 1280, 720}}},
};

class MonitorChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(MonitorChoices, LayTheSaversViewports) {
    EXPECT_EQ(saverViewports(GetParam().layout, GetParam().choice), GetParam().viewports);
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorChoices, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MonitorMeasure, TheOffscreenDisplayIsOneMonitorThatIsTheVirtualScreen) {
    ScreenLayout layout;
    ASSERT_TRUE(measureScreens(&layout));
    ASSERT_EQ(layout.monitors.size(), 1u);
    RECT desktop{};
    ASSERT_NE(GetWindowRect(GetDesktopWindow(), &desktop), FALSE);
    for (const RECT& r : {layout.monitors[0], layout.virtualScreen}) {
        EXPECT_EQ(r.left, desktop.left);
        EXPECT_EQ(r.top, desktop.top);
        EXPECT_EQ(r.right, desktop.right);
        EXPECT_EQ(r.bottom, desktop.bottom);
    }
}

// The frame at 40 ms of a scene with the fixed field, drawn into a fresh GL context of the given
// size, read back whole.
std::vector<std::uint8_t> frameOf(int width, int height, const std::vector<SceneViewport>& viewports) {
    HeadlessGl gl(width, height);
    EXPECT_TRUE(gl.ready());
    resetSceneState();
    setClockMs(0);
    Kaleidoscope scene(width, height);
    useFixedField(scene);
    scene.viewports = viewports;
    setClockMs(40);
    scene.renderFrame();
    return gl.readRgb();
}

// The pixels of the `area` of a `width`-wide picture, rows bottom first.
std::vector<std::uint8_t> cut(const std::vector<std::uint8_t>& rgb, int width, const SceneViewport& area) {
    std::vector<std::uint8_t> part;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = rgb.begin() + (static_cast<std::ptrdiff_t>(y) * width + area.x) * 3;
        part.insert(part.end(), row, row + static_cast<std::ptrdiff_t>(area.width) * 3);
    }
    return part;
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a[i + c] - b[i + c]) > 2) {
                ++count;
                break;
            }
        }
    }
    return count;
}

using MonitorFrames = SceneTest;

TEST_F(MonitorFrames, EachMonitorShowsThePictureOfAFullScreenWindowItsSize) {
    gl.reset();
    // A wide monitor and a smaller square one right of it, lower down: the window's top right
    // corner belongs to no monitor.
    const SceneViewport wide{0, 0, 320, 240};
    const SceneViewport square{320, 0, 160, 160};
    constexpr int kWidth = 480;
    constexpr int kHeight = 240;
    const std::vector<std::uint8_t> both = frameOf(kWidth, kHeight, {wide, square});
    ASSERT_TRUE(glowSupported) << "the glow is part of what each monitor shows";

    for (const SceneViewport& monitor : {wide, square}) {
        SCOPED_TRACE(testing::Message() << monitor.width << "x" << monitor.height);
        const std::vector<std::uint8_t> alone = frameOf(monitor.width, monitor.height, {});
        const std::vector<std::uint8_t> shown = cut(both, kWidth, monitor);
        ASSERT_EQ(shown.size(), alone.size());
        const int differing = differingPixels(shown, alone);
        if (differing != 0) {
            writeRgbPng("monitor_frames_both.png", both, kWidth, kHeight);
        }
        EXPECT_EQ(differing, 0);
        int lit = 0;
        for (std::size_t i = 0; i < shown.size(); i += 3) {
            lit += shown[i] + shown[i + 1] + shown[i + 2] > 60 ? 1 : 0;
        }
        EXPECT_GT(lit, monitor.width * monitor.height / 50) << "the figure is there";
    }
    const std::vector<std::uint8_t> corner = cut(both, kWidth, {320, 160, 160, 80});
    EXPECT_EQ(differingPixels(corner, std::vector<std::uint8_t>(corner.size(), 0)), 0)
        << "no monitor, nothing drawn";
}

}  // namespace
