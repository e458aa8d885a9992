// The tests' input (platform_testing.h) as the events SDL's display drivers queue, now or from
// SDL's timer thread.
#include "app/platform/sdl/sdl_state.h"

namespace {

// A delayed input travels in its timer's own argument, packed into one number, so that a timer
// that is cancelled, or that fires after its test, owns nothing.
constexpr int kKindBits = 3;
constexpr int kKeyBits = 8;
// With a four-byte window name the sum is 3 + 8 + 32 = 43 bits, more than a 32-bit pointer holds.
static_assert(sizeof(std::uintptr_t) * 8 >= kKindBits + kKeyBits + sizeof(TestWindowName) * 8,
              "a delayed input fits its timer's argument");
static_assert(static_cast<int>(TestInputKind::HostShown) < (1 << kKindBits), "every kind fits its bits");

// Kind lowest, then key, then window. Kind 1, key 0x1B and window 2 give 1 + 216 + 4096 = 4313.
// Key bits above the lowest eight are lost.
std::uintptr_t pack(const TestInput& input) {
    return static_cast<std::uintptr_t>(input.kind) | (std::uintptr_t{input.virtualKey & 0xFF} << kKindBits) |
           (std::uintptr_t{input.window} << (kKindBits + kKeyBits));
}

// Takes the fields out in the same layout: 4313 has 1 in its low three bits, 27 (0x1B) in the next
// eight, and 2 above them.
TestInput unpack(std::uintptr_t packed) {
    TestInput input;
    input.kind = static_cast<TestInputKind>(packed & ((1U << kKindBits) - 1));
    input.virtualKey = static_cast<std::uint32_t>((packed >> kKindBits) & 0xFF);
    input.window = static_cast<TestWindowName>(packed >> (kKindBits + kKeyBits));
    return input;
}

// SDL calls this on its timer thread, so whatever deliverTestInput does must be allowed there, as
// SDL_PushEvent is.
Uint32 deliverFromTimer(Uint32, void* packed) {
    deliverTestInput(unpack(reinterpret_cast<std::uintptr_t>(packed)));
    return 0;  // once
}

}  // namespace

// 0 stands for no window, since SDL gives no window that ID.
TestWindowName newestWindowName() {
    const PlatformWindow* newest = sdlplatform::newestWindow();
    SDL_Window* surface = newest != nullptr ? sdlplatform::glSurfaceOf(*newest) : nullptr;
    return surface != nullptr ? SDL_GetWindowID(surface) : 0;
}

void deliverTestInput(const TestInput& input) {
    SDL_Event event{};
    switch (input.kind) {
    case TestInputKind::KeyDown:
        event.type = SDL_KEYDOWN;
        event.key.windowID = input.window;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sdlplatform::sdlKeyFromVirtualKey(input.virtualKey);
        break;
    case TestInputKind::CloseRequest:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = input.window;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case TestInputKind::QuitRequest:
        event.type = SDL_QUIT;
        break;
    case TestInputKind::DisplayOff:
    case TestInputKind::DisplayOn:
    case TestInputKind::DisplayDimmed:
        // In the order of the display state's values: off, on, dimmed.
        event.type = SDL_USEREVENT;
        event.user.code = sdlplatform::kDisplayStateEvent;
        // The subtraction needs the three kinds to stay next to each other in the enum, in this
        // order: they give 0, 1 and 2. The number itself travels in the pointer, so there is
        // nothing to free.
        event.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(
            static_cast<int>(input.kind) - static_cast<int>(TestInputKind::DisplayOff)));
        break;
    case TestInputKind::HostHidden:
    case TestInputKind::HostShown:
        event.type = SDL_USEREVENT;
        event.user.code = sdlplatform::kHostSeenEvent;
        event.user.windowID = input.window;
        // 1 for hidden and 0 (a null pointer) for shown.
        event.user.data1 = reinterpret_cast<void*>(std::uintptr_t{input.kind == TestInputKind::HostHidden});
        break;
    }
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
}

// Starts SDL's timers on first use. A result of 0 means that nothing was scheduled.
TestInputTimer deliverTestInputLater(std::uint32_t milliseconds, const TestInput& input) {
    if (SDL_WasInit(SDL_INIT_TIMER) == 0 && SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
        return 0;
    }
    const TestInputTimer timer =
        SDL_AddTimer(milliseconds, deliverFromTimer, reinterpret_cast<void*>(pack(input)));
    // Recorded so that resetPlatformState can cancel it. A timer that has fired stays in the list,
    // and removing it again does nothing.
    if (timer != 0) {
        sdlplatform::state.inputTimers.push_back(timer);
    }
    return timer;
}

// Leaves state.inputTimers alone, because resetPlatformState calls this while walking that list
// and an erase would break its loop.
void cancelTestInput(TestInputTimer timer) {
    SDL_RemoveTimer(timer);
}
