// What one drawing of the figure is for: the frame says so to every step that draws it, so that
// no step has to tell the full figure from the glow's small copy by the size of GL's viewport.
#pragma once

#include "scene/scene_viewport.h"

// The view's own figure, or the glow's copy of it squeezed into a square in the view's corner.
enum class FigureCopy { Full, Glow };

struct FigurePass {
    // The part of the window the figure belongs to: a monitor's, or the whole window. The
    // projection has its shape.
    SceneViewport view;
    FigureCopy copy = FigureCopy::Full;
    // The logo strip is drawn under this figure, which must go over it as its blended discs would.
    bool overLogo = false;

    // The pixels the pass draws into: the whole view, or the copy's square at its top-left corner,
    // away from where the figure's wedge is drawn from the lower-left one.
    SceneViewport target() const;
};

// The view's own figure, over the logo strip or not.
FigurePass fullFigurePass(const SceneViewport& view, bool overLogo);
// The glow's small copy of the view's figure, which never shows the logo.
FigurePass glowCopyPass(const SceneViewport& view);
