// The glow: a 128 x 128 luminance copy of each frame's figure, laid back over the picture in
// twelve additive layers, each a little larger and fainter than the one before.
#include "scene/glow.h"

#include <cstring>
#include <vector>

#include "common/gl.h"
#include "scene/kaleidoscope.h"
#include "scene/scene_state.h"

bool glowExtensionsPresent(const char* extensions) {
    if (extensions == nullptr) {
        return false;
    }
    // Drivers that offer both of these have been fast enough for the extra pass.
    return std::strstr(extensions, "GL_EXT_compiled_vertex_array") != nullptr &&
           std::strstr(extensions, "GL_ARB_multitexture") != nullptr;
}

void pushOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void Kaleidoscope::setUpGlow() {
    glowSupported = glowExtensionsPresent(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    if (!glowSupported) {
        // Any earlier name belonged to an earlier window's context.
        glowTexture = 0;
        return;
    }
    const std::vector<GLubyte> zeros(static_cast<std::size_t>(kGlowTextureSize) * kGlowTextureSize * 4, 0);
    glGenTextures(1, &glowTexture);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, kGlowTextureSize, kGlowTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Kaleidoscope::deleteGlow() {
    // The shell ends the scene before its window, so the context that made the texture is current.
    if (glowTexture != 0) {
        glDeleteTextures(1, &glowTexture);
        glowTexture = 0;
    }
}

bool Kaleidoscope::glowActive() const {
    // A viewport smaller than the copy would feed pixels from outside it into the texture, which
    // hold no defined values or another monitor's figure; such a viewport goes without glow.
    return glowSupported && !glowOff && activeViewport.width >= kGlowTextureSize &&
           activeViewport.height >= kGlowTextureSize;
}

void Kaleidoscope::captureGlow(const MirrorWedge& wedge) {
    const SceneViewport& area = activeViewport;
    glViewport(area.x, area.y, kGlowTextureSize, kGlowTextureSize);
    drawFigure(wedge, false);
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, area.x, area.y, kGlowTextureSize, kGlowTextureSize, 0);
    // The whole viewport, so the small copy never reaches the screen; the figures already drawn
    // on other monitors stay.
    glScissor(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(area.x, area.y, area.width, area.height);
}

void drawGlowOverlay(GLuint texture, int layers, float step) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);

    pushOverlayProjection();
    glBegin(GL_QUADS);
    float s = 0.0f;
    float alpha = 0.075f;
    const float alphaStep = 0.075f / static_cast<float>(layers);
    for (int layer = 0; layer < layers; ++layer) {
        // Each layer zooms further into the centre of the copy; t = 1 - s at the top keeps it upright.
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
        alpha -= alphaStep;
    }
    glEnd();
    popOverlayProjection();

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Kaleidoscope::drawGlow(int layers, float step) {
    drawGlowOverlay(glowTexture, layers, step);
}
