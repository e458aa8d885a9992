// What every backend supplies beyond the Windows operations of win32_api.h: where a window over
// several monitors is drawn, the end of the program's use of the platform, and the reset that
// tests call between cases.
#pragma once

#include <string>
#include <vector>

#include "app/platform/win32_api.h"

// A part of a window's client area in GL's convention: pixels from its bottom left corner.
struct GlArea {
    int x;
    int y;
    int width;
    int height;
};

// A window is one drawable on Windows and X11. Where the display system shows a full-screen window
// over several monitors as one surface per monitor (Wayland), a part that one monitor shows is
// drawn straight on that monitor's surface. Makes the drawable that shows `area` of the window of
// `deviceContext` the one its current GL context draws into and reads from, cleared if nothing was
// drawn into it since the last buffer swap, and gives `area`'s place in it: `area` itself in a
// window that is one drawable.
GlArea drawIntoWindowArea(HDC deviceContext, const GlArea& area);
// Copies the pixels of `from` to `to`, of one size, when they lie in different drawables of the
// window; false, with nothing done, when they lie in one.
BOOL copyBetweenWindowDrawables(HDC deviceContext, const GlArea& from, const GlArea& to);

// Why the last window, its pixel format or its GL context could not be made, in a person's words
// (no display is set, the display refused the connection, it offers no OpenGL visual); empty when
// the platform cannot say.
std::string windowFailureCause();

// Whether anyone can see `area` of the window of `deviceContext` now: on Windows, a window shown
// and not minimised; where the display system says more (an X window unmapped or covered whole, a
// Wayland surface the compositor has not asked for a frame of), that too. Nothing asks for a
// frame of an area nobody can see, and the window is drawn again when this says so.
BOOL windowAreaSeen(HDC deviceContext, const GlArea& area);

// The outputs the desktop's background (GetShellWindow's) covers, by the names the display system
// gives them; empty, as before any call, for every output. Asked before GetShellWindow. Where the
// background is one window behind every monitor (Windows, an X root window), it covers them all.
void chooseBackgroundOutputs(const std::vector<std::string>& names);

// Destroys every window and GL context and forgets queued messages, classes, captured message
// boxes and injected faults, as in a process that has not made a window yet; the session with the
// display system goes on (app/platform/CONTRACT.md).
void resetPlatformState();

// Releases everything the platform layer holds, then the display system itself; called once,
// last, before the process ends.
void shutdownPlatform();
