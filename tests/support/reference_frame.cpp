// Recording a frame's call arguments from the scene, and the flat loop that draws them the
// straightforward way: every disc once per copy through GL's matrices, each copy cut by the clip
// planes, and the glow's twelve layers each laid over the whole picture. The glow is drawn here
// from its description, not through the program's steps, so that a fault inside those shows.
#include "support/reference_frame.h"

#include "scene/glow.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"
#include "scene/wedge_clipping.h"

namespace {

void emitDiscs(const FrameCalls& calls) {
    for (int i = 0; i < calls.discCount; ++i) {
        drawDiscQuad(calls.discs[i]);
    }
}

void emitFigure(const FrameCalls& calls, bool withLogo) {
    glPushMatrix();
    setDiscLayerState();
    if (withLogo) {
        drawLogoStrip(calls.logoTexture, calls.logoColor);
    }
    glBindTexture(GL_TEXTURE_2D, calls.discTexture);
    glPushMatrix();
    glRotatef(calls.figureTurn, 0.0f, 0.0f, 1.0f);
    if (calls.mirrored) {
        glEnable(GL_CLIP_PLANE0);
        glEnable(GL_CLIP_PLANE1);
    }
    for (int copy = 0; copy < calls.copies; ++copy) {
        glPushMatrix();
        glRotatef(calls.copyTurn[copy], 0.0f, 0.0f, 1.0f);
        clipWedgeCopy(GL_CCW, calls.clipPlane0, calls.clipPlane1);
        emitDiscs(calls);
        if (calls.mirrored) {
            glScalef(-1.0f, 1.0f, 1.0f);
            clipWedgeCopy(GL_CW, calls.clipPlane0, calls.clipPlane1);
            emitDiscs(calls);
        }
        glPopMatrix();
    }
    endWedgeClipping();
    glPopMatrix();
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void emitGlowCapture(const FrameCalls& calls) {
    glViewport(0, 0, kGlowTextureSize, kGlowTextureSize);
    emitFigure(calls, false);
    glBindTexture(GL_TEXTURE_2D, calls.glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 0, 0, kGlowTextureSize, kGlowTextureSize, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, calls.width, calls.height);
}

}  // namespace

void emitGlowLayers(GLuint texture, int layers, float step) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 640 x 480 over the viewport, from its top-left corner.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Layer k shows the texture from k * step to 1 - k * step across the whole viewport, upright,
    // at a strength falling from 0.075 by 0.075 / layers a layer.
    glBegin(GL_QUADS);
    float s = 0.0f;
    float alpha = 0.075f;
    for (int layer = 0; layer < layers; ++layer) {
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
        glTexCoord2f(s, 1.0f - s);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(s, s);
        glVertex2f(0.0f, 480.0f);
        glTexCoord2f(1.0f - s, s);
        glVertex2f(640.0f, 480.0f);
        glTexCoord2f(1.0f - s, 1.0f - s);
        glVertex2f(640.0f, 0.0f);
        s += step;
        alpha -= 0.075f / static_cast<float>(layers);
    }
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void recordFrameCalls(const Kaleidoscope& scene, const MirrorWedge& wedge, bool glow, FrameCalls* calls) {
    calls->width = scene.width;
    calls->height = scene.height;
    calls->mirrored = !scene.mirrorsOff;
    calls->glow = glow;
    calls->figureTurn = figureTurn(scene.sceneTime);
    calls->logoColor = logoShade(scene.sceneTime);
    calls->copies = 0;
    for (int i = 0; i < wedge.wedgeCount && calls->copies < kMaxWedgeCopies / 2; i += 2) {
        calls->copyTurn[calls->copies++] = static_cast<float>(i) * wedge.angle;
        if (!calls->mirrored) {
            break;
        }
    }
    for (int k = 0; k < 4; ++k) {
        calls->clipPlane0[k] = wedge.clipPlane0[k];
        calls->clipPlane1[k] = wedge.clipPlane1[k];
    }
    const DiscField* field = scene.discField.get();
    const MaskSet* masks = field != nullptr ? field->masks.get() : nullptr;
    calls->discTexture = masks != nullptr ? masks->discMask.textureName : 0;
    calls->logoTexture = masks != nullptr ? masks->logoMask.textureName : 0;
    calls->glowTexture = glowTexture;
    calls->discCount = field != nullptr && field->discs != nullptr ? kDiscCount : 0;
    for (int i = 0; i < calls->discCount; ++i) {
        calls->discs[i] = field->discs[i].quad();
    }
}

void emitFrameCalls(const FrameCalls& calls) {
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    if (calls.glow) {
        emitGlowCapture(calls);
    }
    emitFigure(calls, true);
    if (calls.glow) {
        emitGlowLayers(calls.glowTexture, 12, 0.02f);
    }
    glFlush();
}
