// What the window does when the monitors change: one added or removed, moved or resized.
#pragma once

#include "app/gl_window.h"

// The saver covers the virtual screen again, a figure sized for each monitor and none for a
// monitor that is gone; the program's full-screen window stays on its monitor, or moves to the
// primary one when its monitor has gone. A preview follows its parent by itself.
void followDisplayChange(GlWindow& glWindow);
