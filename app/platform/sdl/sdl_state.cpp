// The SDL platform layer's state and its reset.
#include "app/platform/sdl/sdl_state.h"

#include "app/platform/platform.h"

namespace sdlplatform {

PlatformState state;
Session session;
PlatformModule thisModule;
PlatformWindow desktopWindow;
PlatformCursor arrowCursor;

}  // namespace sdlplatform

void resetPlatformState() {
    sdlplatform::state = sdlplatform::PlatformState{};
    sdlplatform::applyWindowPresence();
}
