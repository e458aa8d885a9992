// What every backend supplies beyond the Windows operations of win32_api.h: the end of the
// program's use of the platform, and the reset that tests call between cases.
#pragma once

// Destroys every window and GL context and forgets queued messages, classes, captured message
// boxes and injected faults, as in a process that has not made a window yet; the session with the
// display system goes on (app/platform/CONTRACT.md).
void resetPlatformState();

// Releases everything the platform layer holds, then the display system itself; called once,
// last, before the process ends.
void shutdownPlatform();
