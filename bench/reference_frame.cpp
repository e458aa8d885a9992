// Recording a frame's call arguments from the scene, and the flat loop that emits them again.
#include "reference_frame.h"

#include <cmath>

#include "scene/glow.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"

namespace {

// The disc's pulse rate, as the disc layer computes it.
constexpr float kPulseRate = 25.132f;

// Does all the arithmetic for one disc ahead of time, so that emitDiscs only has to pass stored
// numbers to GL. The angle is negated here and not at the draw.
void recordDisc(const Disc& disc, DiscCall* call) {
    call->translate[0] = disc.position.x;
    call->translate[1] = disc.position.y;
    call->translate[2] = disc.position.z;
    call->turn = -disc.angle;
    call->scale = disc.size;
    // Maps the cosine from -1..1 to 0..1, so each channel swings between baseColor and baseColor +
    // colorDelta. The rate is close to 8 pi, four pulses per unit of life: life 0 gives pulse 1
    // (base plus the full delta), life 0.125 gives about 0 (base alone).
    const float pulse = (std::cos(disc.life * kPulseRate) + 1.0f) * 0.5f;
    for (int k = 0; k < 4; ++k) {
        call->color[k] = disc.baseColor[k] + pulse * disc.colorDelta[k];
    }
    // v0 belongs to the corners at y = -1, so the disc's lower edge takes the larger v of its
    // cell.
    call->u0 = disc.cellU;
    call->u1 = disc.cellU + disc.cellWidth;
    call->v0 = disc.cellV + disc.cellHeight;
    call->v1 = disc.cellV;
    // Only the lowest bit counts: a boxFlag of 3 gives four faces, a boxFlag of 2 gives one.
    call->faces = (disc.boxFlag & 1) != 0 ? 4 : 1;
}

struct Corner {
    float x;
    float y;
    float z;
};

// A disc with one face uses row 0 alone. The corner order must match the texture coordinates in
// emitDiscs: (u0,v0), (u1,v0), (u1,v1), (u0,v1). Rows 0 and 1 both run counter-clockwise seen from
// +z, so back-face culling keeps both for a viewer on that side.
constexpr Corner kFaces[4][4] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
    {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};

void emitDiscs(const FrameCalls& calls) {
    for (int i = 0; i < calls.discCount; ++i) {
        const DiscCall& disc = calls.discs[i];
        glPushMatrix();
        // GL applies these to the vertices in reverse: scale, then turn about the disc's own
        // centre, then move. Turning before translating in the code would swing the disc around
        // the figure's centre instead. Depth is not scaled, so a box's faces stay at z = -1 and 1
        // whatever its size.
        glTranslatef(disc.translate[0], disc.translate[1], disc.translate[2]);
        glRotatef(disc.turn, 0.0f, 0.0f, 1.0f);
        glScalef(disc.scale, disc.scale, 1.0f);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glColor4f(disc.color[0], disc.color[1], disc.color[2], disc.color[3]);
        for (int face = 0; face < disc.faces; ++face) {
            const Corner* corner = kFaces[face];
            glTexCoord2f(disc.u0, disc.v0);
            glVertex3f(corner[0].x, corner[0].y, corner[0].z);
            glTexCoord2f(disc.u1, disc.v0);
            glVertex3f(corner[1].x, corner[1].y, corner[1].z);
            glTexCoord2f(disc.u1, disc.v1);
            glVertex3f(corner[2].x, corner[2].y, corner[2].z);
            glTexCoord2f(disc.u0, disc.v1);
            glVertex3f(corner[3].x, corner[3].y, corner[3].z);
        }
        glEnd();
        glPopMatrix();
    }
}

// Needs the camera in the modelview matrix and restores that matrix, but leaves culling on and the
// depth test off. A frame with glow runs it twice, first without the logo for the capture.
void emitFigure(const FrameCalls& calls, bool withLogo) {
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (withLogo) {
        const float c = calls.logoColor;
        glBindTexture(GL_TEXTURE_2D, calls.logoTexture);
        glPushMatrix();
        glTranslatef(5.0f, -5.0f, 0.0f);
        // Fades from blue at c = 0 to yellow at c = 1. The logo comes before the figure's turn, so
        // it stays in place while the discs rotate.
        glColor4f(c, c, 1.0f - c, 0.1f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-2.0f, -0.125f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(2.0f, -0.125f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(2.0f, 0.125f, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-2.0f, 0.125f, 0.0f);
        glEnd();
        glPopMatrix();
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
        // The mirrored half of the previous copy left clockwise as the front, which would cull
        // this half's discs.
        glFrontFace(GL_CCW);
        // GL transforms a plane by the modelview matrix current at this call. Each plane must
        // therefore be given again after every turn, or the clipped sector would stay where the
        // last copy had it.
        glClipPlane(GL_CLIP_PLANE0, calls.clipPlane0);
        glClipPlane(GL_CLIP_PLANE1, calls.clipPlane1);
        emitDiscs(calls);
        if (calls.mirrored) {
            // Mirroring in x reverses the winding on screen, so the front face has to flip too or
            // culling would drop the discs. The planes are given once more to mirror the sector
            // along with them.
            glScalef(-1.0f, 1.0f, 1.0f);
            glFrontFace(GL_CW);
            glClipPlane(GL_CLIP_PLANE0, calls.clipPlane0);
            glClipPlane(GL_CLIP_PLANE1, calls.clipPlane1);
            emitDiscs(calls);
        }
        glPopMatrix();
    }
    // Planes left enabled would also cut the full-screen quads of the glow overlay.
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    glFrontFace(GL_CCW);
    glPopMatrix();
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Borrows the lower left corner of the back buffer as a small canvas and copies it into the glow
// texture. It has to run before the full-size figure, because its clear wipes the whole buffer.
void emitGlowCapture(const FrameCalls& calls) {
    glViewport(0, 0, kGlowTextureSize, kGlowTextureSize);
    emitFigure(calls, false);
    glBindTexture(GL_TEXTURE_2D, calls.glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 0, 0, kGlowTextureSize, kGlowTextureSize, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, calls.width, calls.height);
}

// Adds the captured picture over the frame once per layer. Each layer samples a smaller middle
// part of the texture, so it appears larger about the centre and the bright parts spread outwards.
void emitGlowOverlay(const FrameCalls& calls) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, calls.glowTexture);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A fixed 640x480 plane with y downwards, so the quads fill the viewport at any window size.
    // As y = 0 is the top, those corners take the high t, 1 - s.
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    for (const GlowLayerCall& layer : calls.glowLayers) {
        glColor4f(1.0f, 1.0f, 1.0f, layer.alpha);
        glTexCoord2f(layer.s, layer.oneMinusS);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(layer.s, layer.s);
        glVertex2f(0.0f, 480.0f);
        glTexCoord2f(layer.oneMinusS, layer.s);
        glVertex2f(640.0f, 480.0f);
        glTexCoord2f(layer.oneMinusS, layer.oneMinusS);
        glVertex2f(640.0f, 0.0f);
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

}  // namespace

void recordFrameCalls(const Kaleidoscope& scene, const MirrorWedge& wedge, bool glow, FrameCalls* calls) {
    calls->width = scene.width;
    calls->height = scene.height;
    calls->mirrored = !scene.mirrorsOff;
    calls->glow = glow;
    calls->figureTurn = figureTurn(scene.sceneTime);
    calls->logoColor = logoShade(scene.sceneTime);
    calls->copies = 0;
    // Each turn stands for two wedges, one drawn directly and one mirrored by emitFigure: 10
    // wedges give turns at 0, 2, 4, 6 and 8 times the angle. The second bound keeps the index
    // inside copyTurn.
    for (int i = 0; i < wedge.wedgeCount && calls->copies < kMaxWedgeCopies / 2; i += 2) {
        calls->copyTurn[calls->copies++] = static_cast<float>(i) * wedge.angle;
        // Without mirrors the figure is one unclipped copy at turn 0.
        if (!calls->mirrored) {
            break;
        }
    }
    for (int k = 0; k < 4; ++k) {
        calls->clipPlane0[k] = wedge.clipPlane0[k];
        calls->clipPlane1[k] = wedge.clipPlane1[k];
    }
    const DiscField* field = scene.discField;
    // A scene without a field or masks is recorded with texture name 0, and without discs as an
    // empty list, so the frame can still be emitted.
    const MaskSet* masks = field != nullptr ? field->masks : nullptr;
    calls->discTexture = masks != nullptr ? masks->discMask.textureName : 0;
    calls->logoTexture = masks != nullptr ? masks->logoMask.textureName : 0;
    calls->glowTexture = glowTexture;
    calls->discCount = field != nullptr && field->discs != nullptr ? kDiscCount : 0;
    for (int i = 0; i < calls->discCount; ++i) {
        recordDisc(field->discs[i], &calls->discs[i]);
    }
    // The first layer shows the whole texture at alpha 0.075. The twelfth has s = 0.22, the range
    // 0.22 to 0.78, at alpha 0.00625; the alphas add up to about 0.49.
    float s = 0.0f;
    float alpha = 0.075f;
    const float alphaStep = 0.075f / static_cast<float>(kGlowLayers);
    for (GlowLayerCall& layer : calls->glowLayers) {
        layer.s = s;
        layer.oneMinusS = 1.0f - s;
        layer.alpha = alpha;
        s += kGlowStep;
        alpha -= alphaStep;
    }
}

// Expects modelview as the matrix mode and a projection already set. It ends with a flush and
// leaves waiting for completion and swapping to the caller.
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
        emitGlowOverlay(calls);
    }
    glFlush();
}
