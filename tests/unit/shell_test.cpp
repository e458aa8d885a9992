// The shell: window creation and its unwinding, the window procedure's routing, the message loop
// and the outer loop of WinMain, all through the real platform layer and a real GL context.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/gl_window.h"
#include "app/platform/platform_testing.h"
#include "app/win_main.h"
#include "app/window_life.h"
#include "scene/kaleidoscope.h"

namespace {

// Drives a GlWindow and WinMain from outside, then reads back flags, live-object counts and
// captured message boxes. Messages are sent or posted to the window, platform calls are told to
// fail once, and inputs are delivered at once or after a delay. Tests on the Shell fixture
// register the window class, open the window and then the scene, while EntryPoint tests leave
// those steps to WinMain. The globals running and fullScreenMode belong to the program and outlive
// a test, so the fixture sets running again before each body and createWithScene sets the mode.
constexpr int kDesktopWidth = 320;
constexpr int kDesktopHeight = 240;

// Takes only the key; the third field stays zero. Used to schedule key presses that must arrive
// while WinMain holds the thread.
TestInput keyDown(std::uint32_t virtualKey) {
    return TestInput{TestInputKind::KeyDown, virtualKey, 0};
}

// Ends runs that would otherwise go on: it is scheduled before runMessageLoop or WinMain is
// entered, because neither call comes back until something stops it.
const TestInput kQuitRequest{TestInputKind::QuitRequest, 0, 0};

class Shell : public testing::Test {
protected:
    void SetUp() override {
        // The record takes appInfo, so appInfo is filled first; the class has to be registered
        // before any window of it can be created.
        appInfo = AppInfo{GetModuleHandleA(nullptr), kWindowClassName};
        setUpWindowRecord(glWindow, appInfo, kDesktopWidth, kDesktopHeight);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(registerWindowClass(appInfo));
        // Tests that quit leave this global false, and the next test would inherit it.
        running = true;
    }

    void TearDown() override {
        // The window goes first, since Windows refuses to unregister a class that still has a
        // window. This also runs after tests that destroyed their window themselves or never got
        // one.
        closeLife(glWindow);
        UnregisterClassA(appInfo.className, appInfo.instance);
    }

    void createWithScene(int fullScreen) {
        fullScreenMode = fullScreen;
        // A failed open returns from this helper at once, so no scene is opened without a window.
        ASSERT_TRUE(openLifeWindow(glWindow));
        openLifeScene(glWindow);
    }

    // Removes and dispatches every queued message; true when WM_QUIT was among them.
    bool drainQueue() {
        MSG msg{};
        bool quit = false;
        // Takes only messages addressed to this window. WM_QUIT is found this way because the
        // program posts it to the window rather than to the thread.
        while (PeekMessageA(&msg, glWindow.window, 0, 0, PM_REMOVE) != FALSE) {
            if (msg.message == WM_QUIT) {
                // Noted but not dispatched, and draining goes on, so messages queued behind
                // WM_QUIT are cleared too.
                quit = true;
            } else {
                DispatchMessageA(&msg);
            }
        }
        return quit;
    }

    AppInfo appInfo{};
    // The window's user data points at this member, so it must not move while the window lives.
    GlWindow glWindow{};
};

// Calls create() directly instead of createWithScene, which is why the scene is still null while
// size, cursor and screen saver are already settled.
TEST_F(Shell, CreationKeepsTheRecordWithTheWindowAndSizesItBeforeAnySceneExists) {
    glWindow.fullScreen = 1;
    ASSERT_TRUE(glWindow.create());
    EXPECT_EQ(GetWindowLongPtrA(glWindow.window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&glWindow));
    EXPECT_EQ(glWindow.active, 1);
    EXPECT_EQ(glWindow.scene, nullptr);
    // The cursor shows while the count is 0 or more; one hide takes it from 0 to -1.
    EXPECT_EQ(cursorDisplayCount(), -1) << "full screen hides the cursor";
    EXPECT_TRUE(screenSaverInhibited());
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(glWindow.window, &rect));
    EXPECT_EQ(rect.right - rect.left, kDesktopWidth);
    EXPECT_EQ(rect.bottom - rect.top, kDesktopHeight);

    // Destroyed here rather than left to TearDown, so that the counts can be read afterwards.
    glWindow.destroy();
    EXPECT_EQ(cursorDisplayCount(), 0) << "destroying the full-screen window shows the cursor again";
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_EQ(liveGlContextCount(), 0);
    EXPECT_FALSE(screenSaverInhibited());
}

TEST_F(Shell, WindowedClientAreaLeavesRoomForTheDesktopsFrameAndBars) {
    createWithScene(0);
    RECT client{};
    ASSERT_TRUE(GetClientRect(glWindow.window, &client));
    // A client rectangle starts at 0,0, so right and bottom are its width and height: 320 - 8 =
    // 312 and 240 - 64 = 176.
    EXPECT_EQ(client.right, kDesktopWidth - 8);
    EXPECT_EQ(client.bottom, kDesktopHeight - 64);
    // The scene must be given the client area's size, not that of the whole window with its frame.
    EXPECT_EQ(glWindow.scene->width, kDesktopWidth - 8);
    EXPECT_EQ(glWindow.scene->height, kDesktopHeight - 64);
    EXPECT_EQ(cursorDisplayCount(), 0) << "a window never hides the cursor";
}

// Indexed by the enum's value, so the order must follow PlatformCall and a new enumerator needs
// its name here.
const char* const kPlatformCallNames[] = {
    "GetWindowRect", "RegisterClass", "CreateWindow", "GetDC",         "ChoosePixelFormat", "SetPixelFormat",
    "CreateContext", "MakeCurrent",   "PostMessage",  "DeleteContext", "DestroyWindow",     "ShowWindow"};

std::string platformCallName(const testing::TestParamInfo<PlatformCall>& info) {
    return kPlatformCallNames[static_cast<int>(info.param)];
}

}  // namespace

// Found by argument-dependent lookup, so it lives beside the enum in the global namespace.
void PrintTo(PlatformCall call, std::ostream* out) {
    *out << kPlatformCallNames[static_cast<int>(call)];
}

namespace {

// The parameter is the one platform call that fails during creation.
class FailedCreation : public Shell, public testing::WithParamInterface<PlatformCall> {};

TEST_P(FailedCreation, ReleasesEverythingItMadeAndReportsFalse) {
    failNextPlatformCall(GetParam());
    // Full screen, so that a cursor hidden and not shown again would be seen in the count below.
    glWindow.fullScreen = 1;
    EXPECT_FALSE(glWindow.create());
    EXPECT_EQ(glWindow.window, nullptr);
    EXPECT_EQ(glWindow.deviceContext, nullptr);
    EXPECT_EQ(glWindow.glContext, nullptr);
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_EQ(liveGlContextCount(), 0);
    EXPECT_EQ(cursorDisplayCount(), 0);
}

// RegisterClass and GetWindowRect are made to fail in the EntryPoint tests instead, through
// WinMain.
INSTANTIATE_TEST_SUITE_P(EachStep, FailedCreation,
                         testing::Values(PlatformCall::CreateWindow, PlatformCall::GetDC,
                                         PlatformCall::ChoosePixelFormat, PlatformCall::SetPixelFormat,
                                         PlatformCall::CreateContext, PlatformCall::MakeCurrent),
                         platformCallName);

TEST_F(Shell, SizeMessagesSwitchDrawingAndResizeTheScene) {
    createWithScene(1);
    // SendMessageA runs the window procedure before it returns, so the effect can be checked
    // without a message loop.
    SendMessageA(glWindow.window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(glWindow.active, 0);
    SendMessageA(glWindow.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(glWindow.active, 1);
    EXPECT_EQ(glWindow.scene->width, 300);
    EXPECT_EQ(glWindow.scene->height, 200);
    // Minimised again so that active is 0 beforehand; otherwise the check after SIZE_MAXIMIZED
    // would pass without that message doing anything.
    SendMessageA(glWindow.window, WM_SIZE, SIZE_MINIMIZED, 0);
    SendMessageA(glWindow.window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(310, 210));
    EXPECT_EQ(glWindow.active, 1);
    EXPECT_EQ(glWindow.scene->width, 310);
}

// One message with its parameters. The quit routes and the ignored messages both use it, and name
// labels the case in failures.
struct QuitCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitMessages : public Shell, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitMessages, EndTheLoopAndTheProgram) {
    createWithScene(1);
    SendMessageA(glWindow.window, GetParam().message, GetParam().wParam, GetParam().lParam);
    // Two signals are needed: WM_QUIT ends the message loop, and running turned false tells a quit
    // from a mode toggle, which posts WM_QUIT as well but leaves running true.
    EXPECT_FALSE(running);
    EXPECT_TRUE(drainQueue()) << "WM_QUIT was posted to the window";
    EXPECT_EQ(liveWindowCount(), 1) << "the window's life, not the window procedure, destroys the window";
}

// VK_F1 + 3 is F4, as function key codes are consecutive. Bit 29 of a key message's lParam says
// that Alt is held.
INSTANTIATE_TEST_SUITE_P(Routes, QuitMessages,
                         testing::Values(QuitCase{"Escape", WM_KEYDOWN, VK_ESCAPE, 1},
                                         QuitCase{"Close", WM_CLOSE, 0, 0},
                                         QuitCase{"AltF4", WM_SYSKEYDOWN, VK_F1 + 3, LPARAM{1} << 29},
                                         QuitCase{"SystemMenuClose", WM_SYSCOMMAND, SC_CLOSE, 0}),
                         [](const testing::TestParamInfo<QuitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Shell, IgnoredMessagesChangeNothing) {
    createWithScene(1);
    // Several rows are near misses of handled messages. 0x100 + VK_ESCAPE has Escape's code in its
    // low byte, so a key code cut to eight bits would quit. The odd size row carries 10 by 10,
    // which must not reach the scene.
    const QuitCase ignored[] = {
        {"ScreenSaver", WM_SYSCOMMAND, SC_SCREENSAVE, 0},
        {"MonitorPower", WM_SYSCOMMAND, SC_MONITORPOWER, 2},
        {"KeyUpEscape", WM_KEYUP, VK_ESCAPE, 0},
        {"WideKeyCode", WM_KEYDOWN, 0x100 + VK_ESCAPE, 0},
        {"SystemF1", WM_SYSKEYDOWN, VK_F1, 0},
        {"OddSize", WM_SIZE, 3, MAKELPARAM(10, 10)},
    };
    for (const QuitCase& message : ignored) {
        EXPECT_EQ(SendMessageA(glWindow.window, message.message, message.wParam, message.lParam), 0)
            << message.name;
        EXPECT_TRUE(running) << message.name;
        // Also empties the queue, so each row starts without leftovers from the one before.
        EXPECT_FALSE(drainQueue()) << message.name;
        EXPECT_EQ(fullScreenMode, 1) << message.name;
        EXPECT_EQ(glWindow.scene->width, kDesktopWidth) << message.name;
    }
}

TEST_F(Shell, ModeToggleEndsOnlyTheMessageLoopAndFlipsTheMode) {
    createWithScene(1);
    glWindow.requestModeToggle();
    runMessageLoop(glWindow);
    // A WM_QUIT left in the queue would end the second loop below at once.
    EXPECT_EQ(queuedMessageCount(), 0u) << "the loop ended by taking WM_QUIT from the queue";
    EXPECT_EQ(fullScreenMode, 0);
    EXPECT_TRUE(running);

    // The same window serves both loops: the toggle only flips the mode here, and rebuilding is
    // left to whoever runs the loop.
    SendMessageA(glWindow.window, WM_KEYDOWN, VK_F1, 1);
    runMessageLoop(glWindow);
    EXPECT_EQ(fullScreenMode, 1) << "F1 asks for the toggle through the same message";
    EXPECT_TRUE(running);
}

TEST_F(Shell, MinimisedLoopDrawsNothingAndBlocksUntilAMessageArrives) {
    createWithScene(1);
    // Posted before the loop starts, so the loop has to handle it before it draws a first frame.
    PostMessageA(glWindow.window, WM_SIZE, SIZE_MINIMIZED, 0);
    deliverTestInputLater(300, kQuitRequest);
    const int swapsBefore = swapBuffersCount();
    const auto start = std::chrono::steady_clock::now();
    runMessageLoop(glWindow);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(swapBuffersCount(), swapsBefore);
    // The request is due after 300 ms, but the clock starts slightly later than its timer, so 250
    // leaves room for that.
    EXPECT_GE(waited, std::chrono::milliseconds(250)) << "the loop blocked in the message wait";
    EXPECT_FALSE(running) << "closing quits";
}

TEST_F(Shell, RestoringResumesFramesAtTheReportedSize) {
    createWithScene(1);
    PostMessageA(glWindow.window, WM_SIZE, SIZE_MINIMIZED, 0);
    PostMessageA(glWindow.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150));
    deliverTestInputLater(400, kQuitRequest);
    runMessageLoop(glWindow);
    EXPECT_GT(swapBuffersCount(), 0);
    EXPECT_EQ(glWindow.scene->width, 200);
    EXPECT_EQ(glWindow.scene->height, 150);
}

// The display turned off, as Windows tells it: no frame is drawn until it is on again, or dimmed,
// which still shows the picture.
class DisplayState : public Shell, public testing::WithParamInterface<TestInputKind> {};

TEST_P(DisplayState, NoFrameIsDrawnWhileTheDisplayIsOff) {
    createWithScene(1);
    deliverTestInput(TestInput{TestInputKind::DisplayOff, 0, 0});
    deliverTestInputLater(1500, kQuitRequest);
    const int swapsBefore = swapBuffersCount();
    runMessageLoop(glWindow);
    EXPECT_EQ(swapBuffersCount(), swapsBefore) << "frames were drawn into a display that is off";

    // The quit request that ended the first loop cleared it.
    running = true;
    deliverTestInput(TestInput{GetParam(), 0, 0});
    deliverTestInputLater(1500, kQuitRequest);
    runMessageLoop(glWindow);
    // swapsBefore still dates from before the first loop, which added nothing. Asking for more
    // than five means that a single redraw is not enough.
    EXPECT_GT(swapBuffersCount(), swapsBefore + 5) << "the frames did not come back";
}

INSTANTIATE_TEST_SUITE_P(Shell, DisplayState,
                         testing::Values(TestInputKind::DisplayOn, TestInputKind::DisplayDimmed),
                         [](const testing::TestParamInfo<TestInputKind>& info) {
                             return info.param == TestInputKind::DisplayOn ? "BackOn" : "Dimmed";
                         });

// Needs no set-up of its own, as WinMain registers, creates and cleans up by itself.
class EntryPoint : public testing::Test {};

TEST_F(EntryPoint, ClassRegistrationFailureShowsTwoErrorsAndReturnsMinusOne) {
    failNextPlatformCall(PlatformCall::RegisterClass);
    char commandLine[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL), -1);
    // The inner failure reports first, then its caller, so the order of the boxes matters.
    EXPECT_EQ(capturedMessageBoxes(),
              (std::vector<std::string>{"RegisterClassEx Failed!", "Error Registering Window Class!"}));
    EXPECT_EQ(liveWindowCount(), 0);
}

TEST_F(EntryPoint, WindowCreationFailureShowsItsErrorUnregistersAndFails) {
    // Fails midway, with the window and its device context already made, so there is something to
    // undo.
    failNextPlatformCall(PlatformCall::SetPixelFormat);
    char commandLine[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL),
              kWindowCreationFailedStatus);
    EXPECT_EQ(capturedMessageBoxes(), (std::vector<std::string>{"Error Creating OpenGL Window"}));
    EXPECT_FALSE(running);
    EXPECT_EQ(registeredClassCount(), 0);
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_EQ(cursorDisplayCount(), 0);
}

// What the program meets when the display server refuses it (an X server resetting after its last
// client left): no size for the screen. It stops there, before any window exists.
TEST_F(EntryPoint, AScreenWithoutASizeFailsAsAWindowThatCannotBeMade) {
    failNextPlatformCall(PlatformCall::GetWindowRect);
    // Should the program carry on with a window of no size, this ends its run.
    const TestInputTimer closer = deliverTestInputLater(3000, kQuitRequest);
    char commandLine[] = "";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL),
              kWindowCreationFailedStatus);
    EXPECT_EQ(capturedMessageBoxes(), (std::vector<std::string>{"Error Creating OpenGL Window"}));
    EXPECT_EQ(registeredClassCount(), 0);
    EXPECT_EQ(liveWindowCount(), 0);
    // The timer would otherwise still be pending when WinMain returns, and could reach a later
    // test.
    cancelTestInput(closer);
}

TEST_F(EntryPoint, TogglesRebuildTheWindowAndQuitEndsTheRunCleanly) {
    // A second apart, so that each life draws frames even on a slow sanitizer build.
    deliverTestInputLater(600, keyDown(VK_F1));
    // The presses at 600 and 1600 ms and the quit at 2600 ms give three window lives in one run,
    // with the mode flipped twice and so back at 1.
    deliverTestInputLater(1600, keyDown(VK_F1));
    deliverTestInputLater(2600, kQuitRequest);
    char commandLine[] = "ignored";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, 0), 0);
    EXPECT_EQ(fullScreenMode, 1) << "two toggles";
    EXPECT_FALSE(running);
    EXPECT_GT(swapBuffersCount(), 0);
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_EQ(liveGlContextCount(), 0);
    EXPECT_EQ(registeredClassCount(), 0);
    EXPECT_EQ(cursorDisplayCount(), 0);
    EXPECT_EQ(sceneHolder, nullptr);
    EXPECT_TRUE(capturedMessageBoxes().empty());
}

}  // namespace
