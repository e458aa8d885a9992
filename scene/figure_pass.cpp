// The passes that draw the figure, and where each draws (scene/figure_pass.h).
#include "scene/figure_pass.h"

#include "scene/glow.h"

SceneViewport FigurePass::target() const {
    if (copy == FigureCopy::Glow) {
        return {view.x, view.y + view.height - kGlowTextureSize, kGlowTextureSize, kGlowTextureSize};
    }
    return view;
}

FigurePass fullFigurePass(const SceneViewport& view, bool overLogo) {
    return {view, FigureCopy::Full, overLogo};
}

FigurePass glowCopyPass(const SceneViewport& view) {
    return {view, FigureCopy::Glow, false};
}
