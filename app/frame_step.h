// The shell's frame step: the scene draws its frame, and the snapshots asked for get its pixels
// before the window shows it.
#pragma once

class Kaleidoscope;

// The scene's next frame into the back buffer, handed to the snapshots asked for while the
// writer has room for it. Needs the scene's GL context; the buffers are not swapped.
void drawFrame(Kaleidoscope& scene);

// Before the scene goes: when snapshots are still asked for, draws its frame and hands it to
// them, full queue or not, so that P just before a quit or a mode switch still gets its frame.
void drawLastFrame(Kaleidoscope& scene);
