// The window's role for each start that makes a window: what it takes, what ends it, what it holds
// off, whose window it lives in and what it covers.
#include "app/window_role.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One start paired with the role expected for it. The name becomes the end of the generated test's
// name, so it must be unique in the table and hold only letters, digits and underscores.
struct RoleCase {
    const char* name;
    StartKind kind;
    std::uintptr_t window;
    bool rootWindow;
    WindowRole role;
};

// Fills a default WindowRole field by field and leaves settings and monitors at their defaults.
// The four leading bools share a type, so swapping two of them still compiles and silently changes
// the expectation.
WindowRole roleOf(bool takesKeys, bool endsOnAnyInput, bool holdsOffScreenSaver, bool holdsOffMonitorPower,
                  WindowParent parent, std::uintptr_t parentWindow, ScreenArea covers) {
    WindowRole role;
    role.takesKeys = takesKeys;
    role.endsOnAnyInput = endsOnAnyInput;
    role.holdsOffScreenSaver = holdsOffScreenSaver;
    role.holdsOffMonitorPower = holdsOffMonitorPower;
    role.parent = parent;
    role.parentWindow = parentWindow;
    role.covers = covers;
    return role;
}

// Only the preview in a window has a parent handle: 0x2a00007 goes in as the start's window and
// must come out as parentWindow. The root-window preview passes 0 and expects the Desktop parent
// instead, yet still covers ParentClient.
const RoleCase kRoles[] = {
    {"Program", StartKind::Program, 0, false,
     roleOf(true, false, true, true, WindowParent::None, 0, ScreenArea::PrimaryDisplay)},
    {"Saver", StartKind::Saver, 0, false,
     roleOf(false, true, true, false, WindowParent::None, 0, ScreenArea::VirtualScreen)},
    {"PreviewInAWindow", StartKind::Preview, 0x2a00007, false,
     roleOf(false, false, false, false, WindowParent::Given, 0x2a00007, ScreenArea::ParentClient)},
    {"PreviewOnTheRootWindow", StartKind::Preview, 0, true,
     roleOf(false, false, false, false, WindowParent::Desktop, 0, ScreenArea::ParentClient)},
    {"WallpaperBehindTheWindows", StartKind::Wallpaper, 0, false,
     roleOf(false, false, false, false, WindowParent::Shell, 0, ScreenArea::VirtualScreen)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RoleCase's namespace;
// without it, failures would print the case as raw bytes.
void PrintTo(const RoleCase& roleCase, std::ostream* out) {
    *out << roleCase.name;
}

class WindowRoles : public testing::TestWithParam<RoleCase> {};

TEST_P(WindowRoles, FollowFromTheStartMode) {
    StartMode start;
    start.kind = GetParam().kind;
    start.window = GetParam().window;
    start.rootWindow = GetParam().rootWindow;
    // Default settings are enough here, because the comparisons below leave out role.settings and
    // role.monitors.
    const WindowRole role = windowRoleFor(start, RunSettings{});
    const WindowRole& expected = GetParam().role;
    EXPECT_EQ(role.takesKeys, expected.takesKeys);
    EXPECT_EQ(role.endsOnAnyInput, expected.endsOnAnyInput);
    EXPECT_EQ(role.holdsOffScreenSaver, expected.holdsOffScreenSaver);
    EXPECT_EQ(role.holdsOffMonitorPower, expected.holdsOffMonitorPower);
    EXPECT_EQ(role.parent, expected.parent);
    EXPECT_EQ(role.parentWindow, expected.parentWindow);
    EXPECT_EQ(role.covers, expected.covers);
}

INSTANTIATE_TEST_SUITE_P(Starts, WindowRoles, testing::ValuesIn(kRoles),
                         [](const testing::TestParamInfo<RoleCase>& info) {
                             return std::string(info.param.name);
                         });

// The parameterised suite registers as Starts/WindowRoles, so this plain test can share the name.
TEST(WindowRoles, CarryTheStartsSettingsToEveryPicture) {
    for (const StartKind kind : {StartKind::Program, StartKind::Saver, StartKind::Preview}) {
        // Only the kind is set, so the preview runs with StartMode's default window fields.
        StartMode start;
        start.kind = kind;
        const WindowRole role =
            windowRoleFor(start, RunSettings{SceneSettings{false, false, 18}, MonitorChoice::Span});
        EXPECT_FALSE(role.settings.glow);
        EXPECT_FALSE(role.settings.mirrors);
        EXPECT_EQ(role.settings.wedges, 18);
        EXPECT_EQ(role.monitors, MonitorChoice::Span);
    }
}

}  // namespace
