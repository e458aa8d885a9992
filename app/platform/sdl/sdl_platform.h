// Entry points of the SDL platform layer that only the Linux program and its tests call.
#pragma once

// Releases SDL and everything the platform layer still holds; called once before the process ends.
void shutdownPlatform();
