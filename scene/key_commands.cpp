// The scene's keyboard commands: choosing wedges, the mirror and glow toggles, and re-seeding
// the disc field. Quit, snapshot and the window-mode toggle belong to the window procedure.
#include "app/platform/win32_api.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"

namespace {

void stepLeft(Kaleidoscope& scene) {
    const std::int32_t previous = scene.currentWedgeIndex - 1;
    scene.selectWedge(previous < 0 ? kWedgeConfigurations - 1 : previous, true);
}

void stepRight(Kaleidoscope& scene) {
    const std::int32_t next = scene.currentWedgeIndex + 1;
    scene.selectWedge(next >= kWedgeConfigurations ? 0 : next, true);
}

template <std::int32_t kIndex>
void chooseWedge(Kaleidoscope& scene) {
    scene.selectWedge(kIndex, true);
}

void reseed(Kaleidoscope& scene) {
    scene.discField->newTargets(0.5f);
    scene.discField->resetDiscs();
}

struct KeyCommand {
    unsigned int key;
    void (*command)(Kaleidoscope& scene);
};

// One row per key, by virtual-key code; a letter's or digit's code is its character ('S', '1').
constexpr KeyCommand kKeyCommands[] = {
    {VK_LEFT, stepLeft},
    {VK_RIGHT, stepRight},
    {'1', chooseWedge<0>},
    {'2', chooseWedge<1>},
    {'3', chooseWedge<2>},
    {'4', chooseWedge<3>},
    {'5', chooseWedge<4>},
    {'6', chooseWedge<5>},
    {'7', chooseWedge<6>},
    {'8', chooseWedge<7>},
    {VK_UP, [](Kaleidoscope& scene) { scene.toggleGlow(); }},
    {'S', [](Kaleidoscope& scene) { scene.toggleGlow(); }},
    {'M', [](Kaleidoscope& scene) { scene.toggleMirrors(); }},
    {VK_DOWN, reseed},
};

}  // namespace

void Kaleidoscope::handleKey(unsigned int virtualKey) {
    for (const KeyCommand& keyCommand : kKeyCommands) {
        if (keyCommand.key == virtualKey) {
            keyCommand.command(*this);
            return;
        }
    }
}
