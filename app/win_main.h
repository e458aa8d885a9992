// The program's entry: registers the window class, then builds window and scene life after life
// (one life per window mode) until the user quits.
#pragma once

#include "app/gl_window.h"
#include "app/platform/win32_api.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Handles messages and draws frames until WM_QUIT is removed from the queue.
void runMessageLoop(GlWindow& glWindow);

// The exit status of a start that failed because no window could be made.
constexpr int kWindowCreationFailedStatus = 1;
