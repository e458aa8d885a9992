// One frame of the kaleidoscope, and the mirrored pass that repeats the disc layer around the
// centre, every second copy a mirror image, each cut to its wedge by two clip planes.
#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"

void Kaleidoscope::renderFrame() {
    mirrored = !mirrorsOff;

    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    updateClock();
    discField->update();
    const MirrorWedge& wedge = wedgeForFrame();

    const bool glow = glowActive();
    if (glow) {
        captureGlow(wedge);
    }
    drawFigure(wedge, true);
    if (glow) {
        drawGlow(12, 0.02f);
    }
    glFlush();
}

void Kaleidoscope::drawFigure(const MirrorWedge& wedge, bool withLogo) {
    glPushMatrix();
    discField->beginDraw(withLogo);
    if (mirrored) {
        glEnable(GL_CLIP_PLANE0);
        glEnable(GL_CLIP_PLANE1);
    }

    for (int i = 0; i < wedge.wedgeCount; i += 2) {
        glPushMatrix();
        glRotatef(static_cast<float>(i) * wedge.angle, 0.0f, 0.0f, 1.0f);
        glFrontFace(GL_CCW);
        // Given after the rotation, the planes turn with this copy.
        glClipPlane(GL_CLIP_PLANE0, wedge.clipPlane0);
        glClipPlane(GL_CLIP_PLANE1, wedge.clipPlane1);
        discField->drawDiscs();
        if (!mirrored) {
            // Without mirrors the one copy is drawn whole, uncut.
            glPopMatrix();
            break;
        }
        // The mirror image across the copy's first side, in the slot before it. The reflection
        // turns the discs' winding around, so clockwise faces are the front ones here.
        glScalef(-1.0f, 1.0f, 1.0f);
        glFrontFace(GL_CW);
        glClipPlane(GL_CLIP_PLANE0, wedge.clipPlane0);
        glClipPlane(GL_CLIP_PLANE1, wedge.clipPlane1);
        discField->drawDiscs();
        glPopMatrix();
    }

    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    glFrontFace(GL_CCW);
    glPopMatrix();
    discField->endDraw();
}
