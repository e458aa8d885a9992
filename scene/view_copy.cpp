// The copy of one monitor's picture onto another of its size (scene/view_copy.h). glCopyPixels
// moves the pixels within the back buffer in one call; the raster position that places them is
// set through a projection of window pixels over the whole window.
#include "scene/view_copy.h"

#include "common/gl.h"
#include "scene/pushed_projection.h"

void copyViewPixels(const SceneViewport& from, const SceneViewport& to, int windowWidth, int windowHeight) {
    // Copied pixels go through the fragment steps like drawn ones: nothing may blend or texture
    // them, so they arrive as they were.
    glPushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    pushFlatProjection(0.0, windowWidth, 0.0, windowHeight);
    glRasterPos2i(to.x, to.y);
    glCopyPixels(from.x, from.y, from.width, from.height, GL_COLOR);
    popProjection();
    glPopAttrib();
}
