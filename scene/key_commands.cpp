// The scene's keyboard commands: choosing wedges, the mirror and glow toggles, and re-seeding
// the disc field. Quit, snapshot and the window-mode toggle belong to the window procedure.
#include "app/platform/win32_api.h"
#include "discs/disc_field.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr unsigned int kKeyOne = 0x31;
constexpr unsigned int kKeyEight = 0x38;
constexpr unsigned int kKeyM = 0x4D;
constexpr unsigned int kKeyS = 0x53;

}  // namespace

void Kaleidoscope::handleKey(unsigned int virtualKey) {
    switch (virtualKey) {
    case VK_LEFT: {
        const std::int32_t previous = currentWedgeIndex - 1;
        selectWedge(previous < 0 ? kWedgeConfigurations - 1 : previous, true);
        break;
    }
    case VK_RIGHT: {
        const std::int32_t next = currentWedgeIndex + 1;
        selectWedge(next >= kWedgeConfigurations ? 0 : next, true);
        break;
    }
    case VK_UP:
    case kKeyS:
        toggleGlow();
        break;
    case VK_DOWN:
        discField->newTargets(0.5f);
        discField->resetDiscs();
        break;
    case kKeyM:
        toggleMirrors();
        break;
    default:
        if (virtualKey >= kKeyOne && virtualKey <= kKeyEight) {
            selectWedge(static_cast<std::int32_t>(virtualKey - kKeyOne), true);
        }
        break;
    }
}
