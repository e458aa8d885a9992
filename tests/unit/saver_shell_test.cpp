// The shell as a screen-saver host starts it: any input ends the saver, a preview takes no keys and
// ends with its host's window, and the host's command lines that need no window end at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/gl_window.h"
#include "app/platform/platform_testing.h"
#include "app/win_main.h"
#include "app/window_life.h"
#include "scene/kaleidoscope.h"

namespace {

class HostedShell : public testing::Test {
protected:
    void SetUp() override {
        appInfo = AppInfo{GetModuleHandleA(nullptr), "OpenGL"};
        ASSERT_TRUE(registerWindowClass(appInfo));
        glWindow.appInfo = &appInfo;
        glWindow.caption = "Prismhollow";
        glWindow.width = 320;
        glWindow.height = 240;
        glWindow.colorBits = 32;
        glWindow.fullScreen = 1;
        sceneHolder = &glWindow.scene;
        running = true;
    }

    void TearDown() override {
        glWindow.scene.reset();
        glWindow.destroy();
        UnregisterClassA(appInfo.className, appInfo.instance);
    }

    // The window and scene of a run started as `kind`. (A preview's own window is a child of another
    // program's window, which the display-less video has none of: it is made as a window of its
    // own, and then has the preview's role again; its routing is the same.)
    void start(StartKind kind) {
        StartMode mode;
        mode.kind = kind;
        glWindow.role = windowRoleFor(mode, RunSettings{});
        glWindow.role.parent = WindowParent::None;
        ASSERT_TRUE(glWindow.create());
        glWindow.role = windowRoleFor(mode, RunSettings{});
        glWindow.scene = std::make_unique<Kaleidoscope>(320, 240);
    }

    AppInfo appInfo{};
    GlWindow glWindow{};
};

struct InputCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool endsSaver;
};

const InputCase kInputs[] = {
    {"Escape", WM_KEYDOWN, VK_ESCAPE, true},
    {"F1", WM_KEYDOWN, VK_F1, true},
    {"LetterM", WM_KEYDOWN, 'M', true},
    {"LetterP", WM_KEYDOWN, 'P', true},
    {"AltKey", WM_SYSKEYDOWN, VK_MENU, true},
    {"LeftButton", WM_LBUTTONDOWN, 0, true},
    {"RightButton", WM_RBUTTONDOWN, 0, true},
    {"MiddleButton", WM_MBUTTONDOWN, 0, true},
    {"SideButton", WM_XBUTTONDOWN, 0, true},
    {"Wheel", WM_MOUSEWHEEL, 0, true},
    // The pointer has not left the place where it was when the window appeared.
    {"PointerWhereItWas", WM_MOUSEMOVE, 0, false},
    {"KeyRelease", WM_KEYUP, 'M', false},
};

void PrintTo(const InputCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SaverInput : public HostedShell, public testing::WithParamInterface<InputCase> {};

TEST_P(SaverInput, EndsTheSaverUnlessThePointerStayedPut) {
    start(StartKind::Saver);
    const bool mirrorsOffBefore = glWindow.scene->mirrorsOff;
    SendMessageA(glWindow.window, GetParam().message, GetParam().wParam, 0);
    EXPECT_EQ(running, !GetParam().endsSaver);
    EXPECT_EQ(glWindow.scene->mirrorsOff, mirrorsOffBefore) << "keys do not steer the saver";
    // A switch of window mode would wait in the queue until the loop hands it over.
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        EXPECT_NE(msg.message, kModeToggleMessage) << "input does not switch the saver to a window";
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, SaverInput, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HostedShell, TheProgramIgnoresTheMouse) {
    start(StartKind::Program);
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MOUSEWHEEL}) {
        SendMessageA(glWindow.window, message, 0, MAKELPARAM(200, 100));
    }
    EXPECT_TRUE(running);
}

TEST_F(HostedShell, APreviewTakesNoKeys) {
    start(StartKind::Preview);
    const WPARAM keys[] = {VK_ESCAPE, VK_F1, 'M', VK_RIGHT};
    for (const WPARAM key : keys) {
        SendMessageA(glWindow.window, WM_KEYDOWN, key, 1);
    }
    EXPECT_TRUE(running);
    EXPECT_FALSE(glWindow.scene->mirrorsOff);
    EXPECT_EQ(queuedMessageCount(), 0u) << "neither quit nor a mode switch was asked for";
}

TEST_F(HostedShell, APreviewEndsWhenItsWindowGoesWithTheHostButNotWhenTheShellClosesIt) {
    start(StartKind::Preview);
    glWindow.destroy();
    EXPECT_FALSE(glWindow.run.parentGone);
    EXPECT_TRUE(running);

    glWindow.scene.reset();
    start(StartKind::Preview);
    DestroyWindow(glWindow.window);  // as the host's destruction takes its child windows
    EXPECT_TRUE(glWindow.run.parentGone);
    EXPECT_FALSE(running);
    runMessageLoop(glWindow);  // returns at once instead of drawing into a window that is gone
}

// Windows tells the preview nothing when the settings dialog it is drawn in is hidden or
// minimised: the shell asks before each frame, draws nothing while the host is hidden, and draws
// again once it is shown.
TEST_F(HostedShell, APreviewDrawsNothingWhileItsHostIsHiddenAndAgainOnceItIsShown) {
    start(StartKind::Preview);
    const TestWindowName preview = newestWindowName();
    const TestInput quit{TestInputKind::QuitRequest, 0, 0};
    deliverTestInput(TestInput{TestInputKind::HostHidden, 0, preview});
    deliverTestInputLater(1500, quit);
    const int swapsBefore = swapBuffersCount();
    runMessageLoop(glWindow);
    EXPECT_EQ(swapBuffersCount(), swapsBefore) << "frames were drawn into a hidden host";

    running = true;
    deliverTestInput(TestInput{TestInputKind::HostShown, 0, preview});
    deliverTestInputLater(1500, quit);
    runMessageLoop(glWindow);
    EXPECT_GT(swapBuffersCount(), swapsBefore + 5) << "the frames did not come back";
}

struct SystemCommandCase {
    const char* name;
    StartKind kind;
    WPARAM command;
    bool leftToTheSystem;
};

// The screen saver never starts over the program or over itself; the display's own power saving is
// held off only by the program without a host.
const SystemCommandCase kSystemCommands[] = {
    {"ProgramScreenSaver", StartKind::Program, SC_SCREENSAVE, false},
    {"ProgramMonitorPower", StartKind::Program, SC_MONITORPOWER, false},
    {"SaverScreenSaver", StartKind::Saver, SC_SCREENSAVE, false},
    {"SaverMonitorPower", StartKind::Saver, SC_MONITORPOWER, true},
    {"SaverMonitorPowerLowBits", StartKind::Saver, SC_MONITORPOWER | 0x2, true},
    {"PreviewScreenSaver", StartKind::Preview, SC_SCREENSAVE, true},
    {"PreviewMonitorPower", StartKind::Preview, SC_MONITORPOWER, true},
};

void PrintTo(const SystemCommandCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SystemCommands : public HostedShell, public testing::WithParamInterface<SystemCommandCase> {};

TEST_P(SystemCommands, ReachTheSystemOnlyWhereTheStartModeLetsThem) {
    start(GetParam().kind);
    constexpr LPARAM kDisplayOff = 2;
    EXPECT_EQ(SendMessageA(glWindow.window, WM_SYSCOMMAND, GetParam().command, kDisplayOff), 0);
    const std::vector<std::uintptr_t> passedOn = systemCommandsLeftToTheSystem();
    EXPECT_EQ(passedOn, GetParam().leftToTheSystem ? std::vector<std::uintptr_t>{GetParam().command}
                                                   : std::vector<std::uintptr_t>{});
    EXPECT_TRUE(running);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemCommands, testing::ValuesIn(kSystemCommands),
                         [](const testing::TestParamInfo<SystemCommandCase>& info) {
                             return std::string(info.param.name);
                         });

// The program on its own keeps the session's screen saver and the display's power saving off while
// its window is there; the saver leaves both to whoever started it, since the system cannot hold
// off one without the other.
struct IdleCase {
    const char* name;
    StartKind kind;
    std::int32_t fullScreen;
    bool holdsOff;
};

const IdleCase kIdleCases[] = {
    {"Program", StartKind::Program, 1, true},
    {"ProgramAfterF1", StartKind::Program, 0, true},
    {"Saver", StartKind::Saver, 1, false},
};

void PrintTo(const IdleCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class IdleLeftToTheHost : public HostedShell, public testing::WithParamInterface<IdleCase> {};

TEST_P(IdleLeftToTheHost, OnlyTheProgramOnItsOwnHoldsOffTheScreenSaver) {
    glWindow.fullScreen = GetParam().fullScreen;
    start(GetParam().kind);
    EXPECT_EQ(screenSaverInhibited(), GetParam().holdsOff);
    EXPECT_TRUE(systemCommandsLeftToTheSystem().empty()) << "asking the window is no command of its own";
    glWindow.destroy();
    EXPECT_FALSE(screenSaverInhibited()) << "nothing is held off once the window is gone";
}

INSTANTIATE_TEST_SUITE_P(Roles, IdleLeftToTheHost, testing::ValuesIn(kIdleCases),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                             return std::string(info.param.name);
                         });

class HostCommandLine : public testing::Test {
protected:
    void SetUp() override { unsetenv("XSCREENSAVER_WINDOW"); }

    int run(const char* text) {
        std::string commandLine = text;
        testing::internal::CaptureStderr();
        const int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
        errorOutput = testing::internal::GetCapturedStderr();
        return status;
    }

    std::string errorOutput;
};

TEST_F(HostCommandLine, MalformedOnesExitWithTwoAndAMessageAndNoWindow) {
    for (const char* commandLine : {"/p", "/p abc", "-window-id", "/x", "/s extra", "/p 0x1ffffff0"}) {
        EXPECT_EQ(run(commandLine), 2) << commandLine;
        EXPECT_NE(errorOutput.find("prismhollow: "), std::string::npos) << commandLine << ": " << errorOutput;
        EXPECT_NE(errorOutput.find("usage: prismhollow"), std::string::npos) << errorOutput;
        EXPECT_EQ(registeredClassCount(), 0) << commandLine;
        EXPECT_EQ(liveWindowCount(), 0) << commandLine;
        EXPECT_TRUE(capturedMessageBoxes().empty()) << "Linux says it on standard error";
    }
}

TEST_F(HostCommandLine, PasswordChangeEndsAtOnce) {
    EXPECT_EQ(run("/a"), 0);
    EXPECT_EQ(run("/A 1234"), 0);
    EXPECT_EQ(registeredClassCount(), 0);
    EXPECT_TRUE(capturedMessageBoxes().empty());
    EXPECT_EQ(errorOutput, "");
}

// Outside Windows the host's "Settings" checks the settings file on standard output, and ends
// with 1 when the file holds a line it ignores; no box, no window.
TEST_F(HostCommandLine, SettingsCheckTheSettingsFile) {
    char pattern[] = "/tmp/prismhollow-check-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string configHome = pattern;
    const std::string path = configHome + "/prismhollow/prismhollow.conf";
    ASSERT_EQ(mkdir((configHome + "/prismhollow").c_str(), 0700), 0);
    std::ofstream(path) << "glow = OFF\nwedges = 11\n";
    const char* const oldConfigHome = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = oldConfigHome != nullptr ? oldConfigHome : "";
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);

    for (const char* commandLine : {"/c", "/c:0x1ffffff0", "--check-settings", "-check-settings"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(run(commandLine), 1) << commandLine;
        const std::string report = testing::internal::GetCapturedStdout();
        EXPECT_NE(report.find(path + ":1: glow = off\n" + path + ":2: \"11\" is not a value of wedges"),
                  std::string::npos)
            << commandLine << ": " << report;
        EXPECT_EQ(errorOutput, "") << commandLine;
    }
    std::ofstream(path) << "glow = OFF\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("/c"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("  glow = off"), std::string::npos);

    EXPECT_TRUE(capturedMessageBoxes().empty());
    EXPECT_EQ(registeredClassCount(), 0);
    EXPECT_EQ(liveWindowCount(), 0);
    if (oldConfigHome != nullptr) {
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(std::system(("rm -rf '" + configHome + "'").c_str()), 0);
}

}  // namespace
