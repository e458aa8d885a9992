// Test seams of the platform layer: run without a display, make an operation fail once or act at it, drive
// the performance counter by hand, catch message boxes instead of showing them, hand the program input as the
// display system would, and count what is still alive. Only tests, tools and the benchmark include this; the
// program never calls it. resetPlatformState() (platform.h) undoes all of it but the capture of message
// boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// From now on the program's windows are made without any display: their GL contexts are real ones
// of the system's GL library, and nobody sees the windows. Called before the first window; tests
// and the benchmark start with it.
void useDisplaylessVideo();

enum class PlatformCall {
    GetWindowRect,
    RegisterClass,
    CreateWindow,
    GetDC,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    // Only watched (runAtPlatformCall), never made to fail.
    PostMessage,
    DeleteContext,
    DestroyWindow,
    ShowWindow,
};

// The next call of `call` fails as the real operation reports failure.
void failNextPlatformCall(PlatformCall call);

// The `occurrence`th call of `call` from now on (1: the next) first runs `action`, so that a test
// can make something happen at that exact step of the program.
void runAtPlatformCall(PlatformCall call, int occurrence, void (*action)());

// From now on the performance counter reads `start` and moves only when told to.
void useManualPerformanceCounter(std::int64_t frequency, std::int64_t start);
void setManualPerformanceCounter(std::int64_t value);
void advanceManualPerformanceCounter(std::int64_t counts);
void useRealPerformanceCounter();

// Message boxes are recorded here instead of being shown (or printed) while capture is on.
void captureMessageBoxes(bool capture);
const std::vector<std::string>& capturedMessageBoxes();

// Input as the display system delivers it, addressed to one of the program's windows: it reaches the
// window procedure as the messages of CONTRACT.md once the message loop takes it.
enum class TestInputKind {
    KeyDown,       // the key `virtualKey` (a VK_ code, or a capital letter or digit) goes down
    CloseRequest,  // the window manager asks to close the window
    QuitRequest,   // the process is asked to end
    // The system turns the display off, on or dims it, as Windows tells the windows that asked
    // (WM_POWERBROADCAST); addressed to no window.
    DisplayOff,
    DisplayOn,
    DisplayDimmed,
    // The window the program draws in (a host's, such as a settings dialog's, or the program's own)
    // is hidden or minimised, or shown or restored again. Windows tells a child window nothing of
    // its host's state, so this is no message: the window reads as unseen (windowAreaSeen) until
    // it is shown again, and the message wait wakes.
    HostHidden,
    HostShown,
};

// A window as the display system names it in its input. The name stays the window's after the
// window is gone, and input addressed to it then goes where such input goes (CONTRACT.md); 0 names
// no window, as input from a display that names none.
using TestWindowName = std::uint32_t;

struct TestInput {
    TestInputKind kind = TestInputKind::QuitRequest;
    std::uint32_t virtualKey = 0;
    TestWindowName window = 0;
};

// The name of the newest of the program's windows; 0 while it has none.
TestWindowName newestWindowName();

// Hands the input to the program now; callable from any thread, as the display system's input
// arrives whatever the program is doing.
void deliverTestInput(const TestInput& input);

// Hands the input to the program `milliseconds` from now, from another thread, whatever the program
// is doing then. The returned number cancels it before it is delivered; the reset cancels all.
using TestInputTimer = int;
TestInputTimer deliverTestInputLater(std::uint32_t milliseconds, const TestInput& input);
void cancelTestInput(TestInputTimer timer);

// A monitor as the display reports it, in screen coordinates: the primary's top left is (0, 0).
struct TestMonitor {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// From now on the display reports these monitors, the primary first, in place of its own, and the
// change reaches the program's windows as a change of the real monitors does. An empty list gives
// the display's own monitors back, as the reset does.
void reportTestMonitors(const std::vector<TestMonitor>& monitors);

// From now on the display system's list of the display's modes reads empty, and with
// `desktopModeToo` its desktop mode cannot be read either, as SDL can answer for a while after an
// output comes or goes; `display` is SDL's index of it. The reset gives them back.
void hideTestDisplayModes(int display, bool desktopModeToo);

// The WM_SYSCOMMAND codes DefWindowProcA was handed since the last reset: what the window
// procedures left to the system.
const std::vector<std::uintptr_t>& systemCommandsLeftToTheSystem();

int liveWindowCount();
// Buffer swaps since the last reset: one per frame the shell shows.
int swapBuffersCount();
int liveGlContextCount();
int registeredClassCount();
int cursorDisplayCount();
bool screenSaverInhibited();
std::size_t queuedMessageCount();
