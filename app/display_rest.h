// Drawing only what someone can see: the display's power state as Windows tells it, the views of
// a window that can be seen now, and the wait while none can.
#pragma once

#include "app/gl_window.h"

// The console display's state (GUID_CONSOLE_DISPLAY_STATE): its value is 0 for off, 1 for on and
// 2 for dimmed, which still shows the picture.
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD kDisplayOff = 0;

// The window is told when the display goes off and on, from its creation until its end.
void watchDisplayState(GlWindow& glWindow);
void stopWatchingDisplayState(GlWindow& glWindow);

// A WM_POWERBROADCAST: true, with the window's record following it, when it tells the display's
// state.
bool followDisplayState(GlWindow& glWindow, WPARAM event, LPARAM setting);

// Whether any part of the window can be seen now; the scene is then given the monitors' views
// that can, the others left out of the frame (and out of the copies of it).
bool chooseSeenViews(GlWindow& glWindow);

// Waits for a message, or a second at most, after which what can be seen is asked again.
void restUnseen(GlWindow& glWindow);
// Before the first frame after a rest: the scene's rate is measured afresh from now, so that the
// time without frames does not read as a slow rate that its pacing would race to make up.
void resumeAfterRest(GlWindow& glWindow);
