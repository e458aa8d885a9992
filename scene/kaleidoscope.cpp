// Placeholder scene until the real one lands: it clears the window and nothing more.
#include "scene/kaleidoscope.h"

#include "common/gl.h"

Kaleidoscope::Kaleidoscope(std::int32_t w, std::int32_t h) { resize(w, h); }
Kaleidoscope::~Kaleidoscope() = default;
void Kaleidoscope::resize(std::int32_t w, std::int32_t h) {
    width = w;
    height = h;
    glViewport(0, 0, w, h);
}
void Kaleidoscope::toggleMirrors() { mirrorsOff = !mirrorsOff; }
void Kaleidoscope::toggleGlow() { glowOff = !glowOff; }
void Kaleidoscope::renderFrame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
void Kaleidoscope::drawFigure(const MirrorWedge&, bool) {}
void Kaleidoscope::selectWedge(std::int32_t, bool) {}
void Kaleidoscope::selectRandomWedge(bool) {}
const MirrorWedge& Kaleidoscope::wedgeForFrame() { return wedges[0]; }
void Kaleidoscope::captureGlow(const MirrorWedge&) {}
void Kaleidoscope::drawGlow(int, float) {}
void Kaleidoscope::startClock() {}
void Kaleidoscope::startSceneClock() {}
void Kaleidoscope::updateClock() {}
