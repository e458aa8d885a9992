// The input that ends the saver proper: the host's convention is that any input does.
#pragma once

#include "app/gl_window.h"

// How far, in pixels along either axis, the pointer may wander from where it was when the window
// appeared before it counts as the user coming back: a desk's tremor or a new window's first
// mouse messages do not end the saver.
constexpr LONG kSaverPointerSlack = 4;

// True for any key press, any mouse button or wheel turn, and a pointer movement beyond the slack.
bool endsSaver(const GlWindow& glWindow, UINT message);
