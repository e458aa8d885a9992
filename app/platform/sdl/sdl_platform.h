// Entry points of the SDL platform layer beyond the Windows operations: the Linux program's end,
// and the reset that tests call between cases.
#pragma once

// Destroys every window and GL context and forgets queued messages, classes, captured message boxes
// and injected faults, as in a process that has not made a window yet; SDL keeps running.
void resetPlatformState();

// Releases everything the platform layer holds, then SDL itself; called once before the process ends.
void shutdownPlatform();
