// Idle belongs to whoever started a window drawn inside its own: a preview in another program's X
// window holds off neither the screen saver nor the display's power saving, even where its
// procedure would refuse both, while the program's own top-level window on the same display does.
// Runs on a real X display with a real host window (CTest gives it an Xvfb of its own).
#include <gtest/gtest.h>

#include <cstdint>

#include "app/app_state.h"
#include "app/gl_window.h"
#include "app/platform/platform_testing.h"
#include "app/win_main.h"
#include "app/window_life.h"
#include "host/x11_host_window.h"
#include "scene/kaleidoscope.h"

namespace {

class HostedIdle : public testing::Test {
protected:
    void SetUp() override {
        host = openHostWindow(320, 240);
        ASSERT_NE(host, 0u) << "no X display to host the window";
        appInfo = AppInfo{GetModuleHandleA(nullptr), kWindowClassName};
        ASSERT_TRUE(registerWindowClass(appInfo));
        running = true;
    }

    void TearDown() override {
        glWindow.destroy();
        UnregisterClassA(appInfo.className, appInfo.instance);
        closeHostWindow();
    }

    // The window of `role`, made and shown as the entry makes it.
    void start(const WindowRole& role) {
        setUpWindowRecord(glWindow, appInfo, 320, 240);
        glWindow.role = role;
        if (role.parent == WindowParent::Given) {
            glWindow.run.parent = reinterpret_cast<HWND>(host);
            glWindow.fullScreen = 0;
        }
        fullScreenMode = glWindow.fullScreen;
        ASSERT_TRUE(glWindow.create());
    }

    WindowRole previewRole() const {
        StartMode mode;
        mode.kind = StartKind::Preview;
        mode.window = host;
        return windowRoleFor(mode, RunSettings{});
    }

    std::uintptr_t host = 0;
    AppInfo appInfo{};
    GlWindow glWindow{};
};

TEST_F(HostedIdle, ThePreviewInItsHostsWindowHoldsNothingOff) {
    start(previewRole());
    EXPECT_FALSE(screenSaverInhibited());
    EXPECT_TRUE(systemCommandsLeftToTheSystem().empty()) << "a child window is never asked";
}

TEST_F(HostedIdle, AChildWindowCountsForNothingEvenWhenItWouldRefuse) {
    WindowRole refusing = previewRole();
    refusing.holdsOffScreenSaver = true;
    refusing.holdsOffMonitorPower = true;
    start(refusing);
    EXPECT_FALSE(screenSaverInhibited());
}

// On the same display the program's own window does hold both off: the check above can see it.
TEST_F(HostedIdle, TheProgramsOwnWindowHoldsBothOff) {
    start(windowRoleFor(StartMode{}, RunSettings{}));
    EXPECT_TRUE(screenSaverInhibited());
    glWindow.destroy();
    EXPECT_FALSE(screenSaverInhibited());
}

}  // namespace
