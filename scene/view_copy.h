// A monitor's picture laid on another monitor of the same size: every monitor shows the same
// figure at the same moment, so a size is drawn once and the rest are copies of its pixels.
#pragma once

#include "scene/scene_viewport.h"

// The pixels of `from` copied into the place of `to`, the same size, within a window of
// `windowWidth` x `windowHeight`; GL's state and matrices are as they were afterwards.
void copyViewPixels(const SceneViewport& from, const SceneViewport& to, int windowWidth, int windowHeight);
