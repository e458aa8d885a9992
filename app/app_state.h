// The shell's process-wide state: whether the program goes on, the mode of the next window,
// the module the resources come from, and where the current scene is kept.
#pragma once

#include <memory>

#include "app/platform/win32_api.h"

class Kaleidoscope;

extern bool running;
extern int fullScreenMode;
extern HINSTANCE moduleInstance;
// Points at the scene field of WinMain's window record; resizes reach the scene through it.
extern std::unique_ptr<Kaleidoscope>* sceneHolder;

// The other window mode for the window's next life: full screen after a window, a window after full screen.
void switchWindowMode();

// Back to the state of a fresh process.
void resetAppState();
