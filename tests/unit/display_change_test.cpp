// When the monitors change under a running window (one docked, one taken away), the display tells
// the window and the shell follows: the saver covers the new desktop with a figure for each
// monitor, and the program's full-screen window leaves a monitor that is gone for the primary.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "app/gl_window.h"
#include "app/platform/platform_testing.h"
#include "app/screen_layout.h"
#include "app/win_main.h"
#include "app/window_life.h"
#include "scene/kaleidoscope.h"

namespace {

// The four numbers are edges in desktop coordinates: left, top, right, bottom. The monitor at
// {-200, 40, 0, 190} is therefore 200 wide and 150 high, and touches the primary's left side.
const TestMonitor kPrimary{0, 0, 320, 240};
const TestMonitor kRightOfIt{320, 0, 640, 240};
const TestMonitor kLeftAndLower{-200, 40, 0, 190};

// Holds a size where TestMonitor holds the right and bottom edges, so the same four numbers mean
// different things in the two types.
struct Rect {
    std::int32_t left, top, width, height;
};

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.left << "+" << r.top;
}

// Keeps the order of the viewports, so comparing the result also checks which monitor comes first.
std::vector<Rect> rectsOf(const std::vector<SceneViewport>& viewports) {
    std::vector<Rect> rects;
    for (const SceneViewport& v : viewports) {
        rects.push_back({v.x, v.y, v.width, v.height});
    }
    return rects;
}

class DisplayChange : public testing::Test {
protected:
    void SetUp() override {
        reportTestMonitors({kPrimary});
        appInfo = AppInfo{GetModuleHandleA(nullptr), kWindowClassName};
        ASSERT_TRUE(registerWindowClass(appInfo));
        running = true;
    }

    // The window has to be gone before its class is unregistered, because Windows refuses to
    // unregister a class that still has a window.
    void TearDown() override {
        closeLife(glWindow);
        UnregisterClassA(appInfo.className, appInfo.instance);
    }

    // The window and scene of a run started as `kind`, placed as the entry places them.
    void start(StartKind kind) {
        StartMode mode;
        mode.kind = kind;
        const WindowRole role = windowRoleFor(mode, RunSettings{});
        ScreenLayout screens;
        ASSERT_TRUE(measureScreens(&screens));
        // Coordinates can be negative, so the size below comes from the difference of the edges:
        // -200 to 320 gives a width of 520.
        const RECT& area =
            role.covers == ScreenArea::VirtualScreen ? screens.virtualScreen : screens.monitors[0];
        setUpWindowRecord(glWindow, appInfo, area.right - area.left, area.bottom - area.top);
        glWindow.role = role;
        // Only a window over the virtual screen gets an origin and a viewport list here; for other
        // roles both stay as setUpWindowRecord left them.
        if (role.covers == ScreenArea::VirtualScreen) {
            glWindow.run.origin = POINT{area.left, area.top};
            glWindow.run.monitorViewports = saverViewports(screens, role.monitors);
        }
        fullScreenMode = 1;
        ASSERT_TRUE(openLifeWindow(glWindow));
        openLifeScene(glWindow);
    }

    // Takes messages until none is left for this window and never waits for one, so a test can
    // check the result of a monitor change straight afterwards.
    void dispatchQueue() {
        MSG msg{};
        while (PeekMessageA(&msg, glWindow.window, 0, 0, PM_REMOVE) != FALSE) {
            DispatchMessageA(&msg);
        }
    }

    // EXPECT is used because ASSERT cannot leave a function that returns a value; on failure the
    // result is an all-zero Rect.
    Rect windowRect() {
        RECT rect{};
        EXPECT_TRUE(GetWindowRect(glWindow.window, &rect));
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    AppInfo appInfo{};
    GlWindow glWindow{};
};

struct SaverCase {
    const char* name;
    std::vector<TestMonitor> monitors;
    Rect window;                  // over the new virtual screen
    std::vector<Rect> viewports;  // each monitor's figure, in the window (GL's rows count from the bottom)
};

// Must stay in SaverCase's namespace, where GoogleTest looks it up to print a parameter.
void PrintTo(const SaverCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// In the second case the desktop spans x -200 to 320 and y 0 to 240, hence a 520x240 window at
// (-200, 0). The primary's figure starts at x = 0 - (-200) = 200. The lower monitor ends at y 190,
// so its figure starts 240 - 190 = 50 rows above the bottom.
const SaverCase kSaverCases[] = {
    {"MonitorAddedOnTheRight",
     {kPrimary, kRightOfIt},
     {0, 0, 640, 240},
     {{0, 0, 320, 240}, {320, 0, 320, 240}}},
    {"MonitorAddedOnTheLeft",
     {kPrimary, kLeftAndLower},
     {-200, 0, 520, 240},
     {{200, 0, 320, 240}, {0, 50, 200, 150}}},
    {"PrimaryResized", {{0, 0, 400, 300}}, {0, 0, 400, 300}, {{0, 0, 400, 300}}},
};

class SaverFollows : public DisplayChange, public testing::WithParamInterface<SaverCase> {};

TEST_P(SaverFollows, TheNewDesktopWithAFigureOnEachMonitorAndBackAgain) {
    start(StartKind::Saver);
    ASSERT_EQ(windowRect(), (Rect{0, 0, 320, 240}));

    reportTestMonitors(GetParam().monitors);
    dispatchQueue();
    EXPECT_EQ(windowRect(), GetParam().window);
    // Stops the test here on a null scene, since the following lines dereference it.
    ASSERT_NE(glWindow.scene, nullptr);
    EXPECT_EQ(glWindow.scene->width, GetParam().window.width) << "the scene has the window's new size";
    EXPECT_EQ(glWindow.scene->height, GetParam().window.height);
    EXPECT_EQ(rectsOf(glWindow.scene->viewports), GetParam().viewports);

    // Going back shows that origin, size and viewports are worked out afresh; a leftover origin of
    // -200 would show in the window's position.
    reportTestMonitors({kPrimary});
    dispatchQueue();
    EXPECT_EQ(windowRect(), (Rect{0, 0, 320, 240})) << "the monitor went again";
    EXPECT_EQ(glWindow.scene->width, 320);
    EXPECT_EQ(rectsOf(glWindow.scene->viewports), (std::vector<Rect>{{0, 0, 320, 240}}));
}

INSTANTIATE_TEST_SUITE_P(Changes, SaverFollows, testing::ValuesIn(kSaverCases),
                         [](const testing::TestParamInfo<SaverCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DisplayChange, TheProgramStaysOnItsMonitorAndMovesToThePrimaryWhenItGoes) {
    reportTestMonitors({kPrimary, kRightOfIt});
    start(StartKind::Program);
    // start() opens the window on the first monitor, so it is moved to the right-hand one by hand.
    // Both are 320x240, so only the position differs.
    MoveWindow(glWindow.window, kRightOfIt.left, kRightOfIt.top, 320, 240, TRUE);
    dispatchQueue();
    ASSERT_EQ(windowRect(), (Rect{320, 0, 320, 240}));

    // The extra monitor shifts the virtual screen's left edge to -200, which must not move this
    // window.
    reportTestMonitors({kPrimary, kRightOfIt, kLeftAndLower});
    dispatchQueue();
    EXPECT_EQ(windowRect(), (Rect{320, 0, 320, 240})) << "its monitor is still there";

    // Two monitors remain, so the window has a real choice and must pick the primary, not the one
    // on the left.
    reportTestMonitors({kPrimary, kLeftAndLower});
    dispatchQueue();
    EXPECT_EQ(windowRect(), (Rect{0, 0, 320, 240})) << "its monitor went: onto the primary";
}

}  // namespace
