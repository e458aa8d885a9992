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

void countStep(void* context, FrameStep step) {
    auto* counts = static_cast<std::vector<int>*>(context);
    ++(*counts)[static_cast<std::size_t>(step)];
}

// The frame at 40 ms of a scene with the fixed field, drawn into a fresh GL context of the given
// size, read back whole; `steps`, when given, counts each step the frame reports, and `drawables`
// say where the views are drawn.
std::vector<std::uint8_t> frameOf(int width, int height, const std::vector<SceneViewport>& viewports,
                                  std::vector<int>* steps = nullptr, ViewDrawables drawables = {}) {
    HeadlessGl gl(width, height);
    EXPECT_TRUE(gl.ready());
    resetSceneState();
    setClockMs(0);
    Kaleidoscope scene(width, height);
    useFixedField(scene);
    scene.viewports = viewports;
    scene.viewDrawables = drawables;
    setClockMs(40);
    const FrameStepObserver observer{countStep, steps};
    if (steps != nullptr) {
        steps->assign(static_cast<std::size_t>(FrameStep::ViewCopied) + 1, 0);
        scene.stepObserver = &observer;
    }
    scene.renderFrame();
    scene.stepObserver = nullptr;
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

bool inside(const SceneViewport& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Lit pixels of the picture that belong to no monitor.
int litOutside(const std::vector<std::uint8_t>& rgb, int width, int height,
               const std::vector<SceneViewport>& monitors) {
    int lit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool covered = false;
            for (const SceneViewport& monitor : monitors) {
                covered = covered || inside(monitor, x, y);
            }
            const std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            lit += !covered && (pixel[0] > 2 || pixel[1] > 2 || pixel[2] > 2) ? 1 : 0;
        }
    }
    return lit;
}

struct MonitorFramesCase {
    const char* name;
    int width;
    int height;
    std::vector<SceneViewport> monitors;
    // Different sizes among the monitors: the figure is drawn once for each.
    int sizes;
};

void PrintTo(const MonitorFramesCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

const MonitorFramesCase kMonitorFrames[] = {
    // A wide monitor and a smaller square one right of it, lower down: the window's top right
    // corner belongs to no monitor.
    {"WideAndSmallerSquare", 480, 240, {{0, 0, 320, 240}, {320, 0, 160, 160}}, 2},
    {"TwoEqual", 640, 240, {{0, 0, 320, 240}, {320, 0, 320, 240}}, 1},
    {"ThreeEqual", 960, 240, {{0, 0, 320, 240}, {320, 0, 320, 240}, {640, 0, 320, 240}}, 1},
    // Equal monitors either side of a smaller one, which is drawn after the first is copied from.
    {"EqualAroundASmaller", 800, 240, {{0, 0, 320, 240}, {320, 40, 160, 160}, {480, 0, 320, 240}}, 2},
};

class MonitorFrames : public SceneTest, public testing::WithParamInterface<MonitorFramesCase> {};

TEST_P(MonitorFrames, EachMonitorShowsThePictureOfAFullScreenWindowItsSizeDrawnOncePerSize) {
    gl.reset();
    const MonitorFramesCase& testCase = GetParam();
    std::vector<int> steps;
    const std::vector<std::uint8_t> all = frameOf(testCase.width, testCase.height, testCase.monitors, &steps);
    ASSERT_TRUE(glowSupported) << "the glow is part of what each monitor shows";

    const int monitors = static_cast<int>(testCase.monitors.size());
    EXPECT_EQ(steps[static_cast<std::size_t>(FrameStep::FigureDrawn)], testCase.sizes)
        << "the figure drawn once per size of monitor";
    EXPECT_EQ(steps[static_cast<std::size_t>(FrameStep::GlowOverlaid)], testCase.sizes);
    EXPECT_EQ(steps[static_cast<std::size_t>(FrameStep::ViewCopied)], monitors - testCase.sizes);

    for (const SceneViewport& monitor : testCase.monitors) {
        SCOPED_TRACE(testing::Message() << monitor.width << "x" << monitor.height << "+" << monitor.x);
        const std::vector<std::uint8_t> alone = frameOf(monitor.width, monitor.height, {});
        const std::vector<std::uint8_t> shown = cut(all, testCase.width, monitor);
        ASSERT_EQ(shown.size(), alone.size());
        const int differing = differingPixels(shown, alone);
        if (differing != 0) {
            writeRgbPng(std::string("monitor_frames_") + testCase.name + ".png", all, testCase.width,
                        testCase.height);
        }
        EXPECT_EQ(differing, 0);
        int lit = 0;
        for (std::size_t i = 0; i < shown.size(); i += 3) {
            lit += shown[i] + shown[i + 1] + shown[i + 2] > 60 ? 1 : 0;
        }
        EXPECT_GT(lit, monitor.width * monitor.height / 50) << "the figure is there";
    }
    EXPECT_EQ(litOutside(all, testCase.width, testCase.height, testCase.monitors), 0)
        << "no monitor, nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorFrames, testing::ValuesIn(kMonitorFrames),
                         [](const testing::TestParamInfo<MonitorFramesCase>& info) {
                             return std::string(info.param.name);
                         });

// A drawable whose origin lies this far left of the window's: each view lands that much further
// right in it, and a copy within it moves alike.
constexpr int kDrawableShift = 80;

SceneViewport shiftedRight(void*, const SceneViewport& view) {
    return SceneViewport{view.x + kDrawableShift, view.y, view.width, view.height};
}

bool inOneDrawable(void*, const SceneViewport&, const SceneViewport&) {
    return false;
}

TEST_F(SceneTest, ViewsAreDrawnAndCopiedWhereTheirDrawableHoldsThem) {
    gl.reset();
    const std::vector<SceneViewport> views{{0, 0, 320, 240}, {320, 0, 320, 240}};
    std::vector<int> steps;
    const std::vector<std::uint8_t> all =
        frameOf(800, 240, views, &steps, ViewDrawables{shiftedRight, inOneDrawable, nullptr});
    EXPECT_EQ(steps[static_cast<std::size_t>(FrameStep::ViewCopied)], 1);
    const std::vector<std::uint8_t> alone = frameOf(320, 240, {});
    std::vector<SceneViewport> places;
    for (const SceneViewport& view : views) {
        places.push_back(shiftedRight(nullptr, view));
        SCOPED_TRACE(testing::Message() << "the view at " << view.x);
        EXPECT_EQ(differingPixels(cut(all, 800, places.back()), alone), 0);
    }
    EXPECT_EQ(litOutside(all, 800, 240, places), 0) << "nothing where the drawable holds no view";
}

}  // namespace
