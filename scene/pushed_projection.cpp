// The pushes and the pop of a projection of its own (scene/pushed_projection.h).
#include "scene/pushed_projection.h"

#include "common/gl.h"

namespace {

// Saves the projection and leaves an identity in its place, still current.
void replaceProjection() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
}

}  // namespace

void pushFlatProjection(double left, double right, double bottom, double top) {
    replaceProjection();
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void pushFrustumProjection(double halfWidth, double halfHeight) {
    replaceProjection();
    glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void popProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
