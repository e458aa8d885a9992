// Another program's window for the tests to draw into: a plain X window on the display in DISPLAY,
// made on a connection of its own. Kept apart from the tests so that Xlib's macros stay out of them.
#pragma once

#include <cstdint>

// Maps a window of that size; 0 when there is no display.
std::uintptr_t openHostWindow(int width, int height);
// Destroys it and closes the connection; nothing when none is open.
void closeHostWindow();
