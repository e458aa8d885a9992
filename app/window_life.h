// The steps of the entry's run that the tests and the benchmark take too: the window class, the
// window record set up for the desktop, and the window's lives, one for each turn of the outer
// loop: its window and scene built in the current window mode, and ended.
#pragma once

#include <cstdint>

#include "app/gl_window.h"
#include "app/platform/win32_api.h"

constexpr const char* kWindowClassName = "OpenGL";
constexpr const char* kWindowCaption = "Prismhollow";

// The record of the program's one window over a desktop of the given size, in full screen first,
// with the module and the window class of `appInfo`; the shell's state points at both.
void setUpWindowRecord(GlWindow& glWindow, AppInfo& appInfo, std::int32_t desktopWidth,
                       std::int32_t desktopHeight);

// Registers the class "OpenGL" with the window procedure; false, with the error shown, when it
// cannot be registered.
bool registerWindowClass(const AppInfo& appInfo);

// The window class registered and the shell set to run the window's lives, the first in the
// record's window mode; false when the class cannot be registered.
bool beginLives(const GlWindow& glWindow, const AppInfo& appInfo);
// After the last life: the class unregistered and every snapshot asked for written.
void endLives(const AppInfo& appInfo);

// The window in the current window mode; false when it cannot be made, with nothing left made.
bool openLifeWindow(GlWindow& glWindow);
// The life's scene, sized to the window's client area and set up as the run's settings say, with
// the window's GL context current.
void openLifeScene(GlWindow& glWindow);
// The scene, if there is one, then the window with its GL context.
void closeLife(GlWindow& glWindow);
