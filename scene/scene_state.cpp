// Storage for the scene subsystem's process-wide state.
#include "scene/scene_state.h"

// Globals starting at the same values resetSceneState assigns; the reset makes no GL call, so a
// texture named by glowTexture is not deleted by it.
WedgeTransition wedgeTransition;
MirrorWedge transitionWedge;
bool clockStarted = false;
std::int64_t counterFrequency = 0;
std::int64_t counterStart = 0;
bool glowSupported = false;
unsigned int glowTexture = 0;

void resetSceneState() {
    wedgeTransition = WedgeTransition{};
    transitionWedge = MirrorWedge{};
    clockStarted = false;
    counterFrequency = 0;
    counterStart = 0;
    glowSupported = false;
    glowTexture = 0;
}
