// The scene's life: construction in its fixed order, the run's settings, destruction, resizing and
// the two toggles.
#include "scene/kaleidoscope.h"

#include <ctime>

#include "common/gl.h"
#include "common/random.h"
#include "discs/disc_field.h"

Kaleidoscope::Kaleidoscope(std::int32_t w, std::int32_t h) {
    // The seed repeats every 256 seconds; the first value after seeding is thrown away.
    seedRandom(static_cast<unsigned int>(std::time(nullptr) % 256));
    nextRandom();

    width = w;
    height = h;
    targetFps = 30;
    sleepMs = 41;
    mirrorsOff = false;
    glowOff = false;

    useViewport({0, 0, width, height});

    for (int k = 0; k < kWedgeConfigurations; ++k) {
        wedges[k].build(static_cast<float>(360.0 / (10 + 2 * k)));
    }
    selectRandomWedge(false);

    mirrored = true;
    fps = 10.0f;
    startClock();
    startSceneClock();

    discField = std::make_unique<DiscField>(this);
    discField->init();

    // The designed depth state; the windows have no depth buffer, so the test passes every fragment.
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    setUpGlow();
    textureLodBias = textureLodBiasPresent(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                           reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

Kaleidoscope::~Kaleidoscope() {
    // The field and its textures go first, then the glow, while the scene's context is current.
    discField.reset();
    deleteGlow();
    deleteWedgeImage(&wedgeImage);
    deleteWedgeImage(&glowWedgeImage);
}

void Kaleidoscope::resize(std::int32_t newWidth, std::int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    useViewport({0, 0, width, height});
}

void Kaleidoscope::toggleMirrors() {
    mirrorsOff = !mirrorsOff;
}

void Kaleidoscope::toggleGlow() {
    glowOff = !glowOff;
}

void Kaleidoscope::applySettings(const SceneSettings& settings) {
    glowOff = !settings.glow;
    mirrorsOff = !settings.mirrors;
    wedgeHeld = settings.wedges != kChangingWedges;
    if (wedgeHeld) {
        selectWedge(wedgeIndexFor(settings.wedges), false);
    }
}

void Kaleidoscope::useViewport(const SceneViewport& area) {
    activeViewport = area;
    glViewport(area.x, area.y, area.width, area.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window can be sized down to no height at all; the aspect ratio must stay finite.
    const double aspectHeight = area.height > 0 ? area.height : 1;
    gluPerspective(90.0, static_cast<double>(area.width) / aspectHeight, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
}
