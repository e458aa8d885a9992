// The SDL platform layer's state and its reset.
#include "app/platform/sdl/sdl_state.h"

#include "app/platform/platform.h"

namespace sdlplatform {

PlatformState state;
Session session;
PlatformModule thisModule;
PlatformWindow desktopWindow;
PlatformWindow shellWindow;
PlatformCursor arrowCursor;
// Addresses of these elements serve as monitor handles, so the array stays outside PlatformState,
// where a reset would replace it.
std::array<PlatformMonitor, 16> monitorHandles = [] {
    std::array<PlatformMonitor, 16> handles{};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        handles[i].display = static_cast<int>(i);
    }
    return handles;
}();

}  // namespace sdlplatform

void resetPlatformState() {
    // Cancelled first: the assignment below discards the list, and a timer still pending could
    // then deliver into the next test.
    for (const TestInputTimer timer : sdlplatform::state.inputTimers) {
        cancelTestInput(timer);
    }
    sdlplatform::state = sdlplatform::PlatformState{};
    sdlplatform::applyWindowPresence();
}
