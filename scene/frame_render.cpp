// One frame of the kaleidoscope, and the mirrored pass that repeats the disc layer around the
// centre, every second copy a mirror image, each cut to its wedge by two clip planes.
#include <algorithm>
#include <cstddef>

#include "common/gl.h"
#include "discs/disc_field.h"
#include "scene/glow.h"
#include "scene/kaleidoscope.h"
#include "scene/view_copy.h"
#include "scene/wedge_clipping.h"
#include "scene/wedge_image.h"

void clipWedgeCopy(GLenum frontFace, const double* plane0, const double* plane1) {
    glFrontFace(frontFace);
    glClipPlane(GL_CLIP_PLANE0, plane0);
    glClipPlane(GL_CLIP_PLANE1, plane1);
}

void endWedgeClipping() {
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    glFrontFace(GL_CCW);
}

float Kaleidoscope::passPixelsPerUnit(const FigurePass& pass) {
    // The projection shows one unit either side of the centre at unit distance, vertically, and
    // the view's aspect ratio's share of that across; the pass may draw into a viewport of another
    // shape (the glow's copy). The finer of the two directions decides the mip level.
    const SceneViewport target = pass.target();
    const double aspect =
        pass.view.height > 0 ? static_cast<double>(pass.view.width) / pass.view.height : 1.0;
    const double across = target.width * 0.5 / aspect;
    const double up = target.height * 0.5;
    return static_cast<float>(std::min(across, up));
}

void Kaleidoscope::reached(FrameStep step) const {
    if (stepObserver != nullptr) {
        stepObserver->reached(stepObserver->context, step);
    }
}

void Kaleidoscope::renderFrame() {
    mirrored = !mirrorsOff;

    glDrawBuffer(GL_BACK);
    // Nothing the frame draws tests or writes depth, so only the colours are cleared.
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    reached(FrameStep::Cleared);

    updateClock();
    discField->update();
    const MirrorWedge& wedge = wedgeForFrame();
    reached(FrameStep::Updated);

    if (viewports.empty()) {
        drawView(drawableFor({0, 0, width, height}), wedge);
    }
    // The same figure on every monitor: each size is drawn once, with its glow, and every other
    // monitor of that size gets a copy of its pixels.
    for (std::size_t i = 0; i < viewports.size(); ++i) {
        const SceneViewport& area = viewports[i];
        const SceneViewport* drawn = firstOfSameSize(i);
        if (drawn == nullptr) {
            drawView(drawableFor(area), wedge);
        } else {
            copyView(*drawn, area);
            reached(FrameStep::ViewCopied);
        }
    }
    glFlush();
}

const SceneViewport* Kaleidoscope::firstOfSameSize(std::size_t index) const {
    const SceneViewport& area = viewports[index];
    for (std::size_t i = 0; i < index; ++i) {
        if (viewports[i].width == area.width && viewports[i].height == area.height) {
            return &viewports[i];
        }
    }
    return nullptr;
}

SceneViewport Kaleidoscope::drawableFor(const SceneViewport& view) const {
    return viewDrawables.drawInto != nullptr ? viewDrawables.drawInto(viewDrawables.context, view) : view;
}

void Kaleidoscope::copyView(const SceneViewport& from, const SceneViewport& to) const {
    if (viewDrawables.copyBetween != nullptr && viewDrawables.copyBetween(viewDrawables.context, from, to)) {
        return;
    }
    // Both lie in one drawable, so both move into it alike.
    const SceneViewport place = drawableFor(to);
    const SceneViewport source{from.x + place.x - to.x, from.y + place.y - to.y, from.width, from.height};
    copyViewPixels(source, place, width, height);
}

void Kaleidoscope::drawView(const SceneViewport& area, const MirrorWedge& wedge) {
    useViewport(area);
    const bool glow = glowActive();
    if (glow) {
        captureGlow(wedge);
    }
    reached(FrameStep::GlowCaptured);
    const FigurePass figure = fullFigurePass(area, true);
    if (logoMeetsGlowCopy(area)) {
        readGlowCopy();
    }
    drawLogo(figure);
    drawFigure(wedge, figure);
    reached(FrameStep::FigureDrawn);
    if (glow) {
        drawGlow();
    }
    reached(FrameStep::GlowOverlaid);
}

void Kaleidoscope::drawLogo(const FigurePass& pass) {
    const SceneViewport target = pass.target();
    glViewport(target.x, target.y, target.width, target.height);
    discField->drawLogo();
}

void Kaleidoscope::drawFigure(const MirrorWedge& wedge, const FigurePass& pass) {
    const SceneViewport target = pass.target();
    glViewport(target.x, target.y, target.width, target.height);
    // Every copy, plain or mirrored, cuts the discs with the same planes in the discs' own
    // coordinates, so the discs it cuts away whole are the same for all copies: they are left out
    // once here, and the rest are placed once for all copies.
    PlacedDisc placed[kDiscCount];
    const int count =
        discField->placeDiscs(mirrored ? wedge.clipPlane0 : nullptr, mirrored ? wedge.clipPlane1 : nullptr,
                              passPixelsPerUnit(pass), placed);
    if (mirrored && drawFigureFromWedgeImage(wedge, pass, placed, count)) {
        return;
    }
    // The glow's copy, if it waits in its corner still, before the figure goes over it.
    readGlowCopy();
    drawEveryCopy(wedge, placed, count);
}

void Kaleidoscope::drawEveryCopy(const MirrorWedge& wedge, const PlacedDisc* placed, int count) {
    glPushMatrix();
    discField->beginDraw(false);
    if (mirrored) {
        glEnable(GL_CLIP_PLANE0);
        glEnable(GL_CLIP_PLANE1);
    }

    for (int i = 0; i < wedge.wedgeCount; i += 2) {
        glPushMatrix();
        glRotatef(static_cast<float>(i) * wedge.angle, 0.0f, 0.0f, 1.0f);
        clipWedgeCopy(GL_CCW, wedge.clipPlane0, wedge.clipPlane1);
        drawPlacedDiscs(placed, count);
        if (!mirrored) {
            // Without mirrors the one copy is drawn whole, uncut.
            glPopMatrix();
            break;
        }
        // The mirror image across the copy's first side, in the slot before it. The reflection
        // turns the discs' winding around, so clockwise faces are the front ones here.
        glScalef(-1.0f, 1.0f, 1.0f);
        clipWedgeCopy(GL_CW, wedge.clipPlane0, wedge.clipPlane1);
        drawPlacedDiscs(placed, count);
        glPopMatrix();
    }

    endWedgeClipping();
    glPopMatrix();
    discField->endDraw();
}
