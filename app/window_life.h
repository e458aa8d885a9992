// The steps of the entry's run that the tests and the benchmark take too: the window record set
// up for the desktop, and each pass of the outer loop building and ending its window and scene.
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

// The window class registered and the shell set to run passes, the first in the record's window
// mode; false when the class cannot be registered.
bool beginPasses(const GlWindow& glWindow, const AppInfo& appInfo);
// After the last pass: the class unregistered and every snapshot asked for written.
void endPasses(const AppInfo& appInfo);

// The window in the current window mode; false when it cannot be made, with nothing left made.
bool openPassWindow(GlWindow& glWindow);
// The pass's scene, sized to the window's client area and set up as the run's settings say, with
// the window's GL context current.
void openPassScene(GlWindow& glWindow);
// The scene, if there is one, then the window with its GL context.
void closePass(GlWindow& glWindow);
