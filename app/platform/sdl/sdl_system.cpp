// SDL start-up and shutdown, the performance counter, Sleep, message boxes and the module handle.
#include <cstdio>

#include "app/platform/platform.h"
#include "app/platform/sdl/sdl_state.h"

namespace sdlplatform {

bool ensureVideo() {
    if (session.sdl.videoRunning) {
        return true;
    }
    // Named so that the desktop can say who keeps the screen awake.
    SDL_SetHint(SDL_HINT_APP_NAME, "Prismhollow");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Prismhollow is showing its kaleidoscope");
    // SDL would hold the screen saver off from its start; here only a window that refuses it does
    // (sdl_window.cpp), so a run in a screen-saver host's service never asks, not even at start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window procedure sees every key press; SDL must not turn Alt+Tab or Escape into anything.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!startVideoDriver()) {
        return false;
    }
    session.sdl.videoRunning = true;
    watchHangUp();
    displaySystem().start();
    // Without a GL library no window can get a pixel format, which reports the failure.
    session.sdl.glLibraryLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    session.sdl.glLibraryError = session.sdl.glLibraryLoaded ? "" : SDL_GetError();
    applyWindowPresence();
    return true;
}

bool videoStarted() {
    return session.sdl.videoRunning;
}

bool consumeFault(PlatformCall call) {
    auto found = state.pendingFaults.find(call);
    if (found == state.pendingFaults.end()) {
        return false;
    }
    state.pendingFaults.erase(found);
    return true;
}

void runTestActions(PlatformCall call) {
    std::vector<void (*)()> due;
    auto& actions = state.testActions;
    for (auto it = actions.begin(); it != actions.end();) {
        if (it->call == call && --it->callsLeft == 0) {
            due.push_back(it->action);
            it = actions.erase(it);
        } else {
            ++it;
        }
    }
    for (void (*action)() : due) {
        action();
    }
}

}  // namespace sdlplatform

void shutdownPlatform() {
    resetPlatformState();
    // Also without video: another program's window may have been asked about before it started.
    const sdlplatform::DisplaySystem& system = sdlplatform::displaySystem();
    system.stop();
    if (sdlplatform::session.sdl.glLibraryLoaded) {
        SDL_GL_UnloadLibrary();
    }
    if (sdlplatform::session.sdl.videoRunning) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        system.finish();
        sdlplatform::stopWatchingHangUp();
    }
    sdlplatform::session = sdlplatform::Session{};
    SDL_Quit();
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = sdlplatform::state.manualCounter
                              ? sdlplatform::state.manualFrequency
                              : static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    count->QuadPart = sdlplatform::state.manualCounter
                          ? sdlplatform::state.manualValue
                          : static_cast<std::int64_t>(SDL_GetPerformanceCounter());
    return TRUE;
}

// SDL's Sleep already wakes within a millisecond or so.
UINT timeBeginPeriod(UINT) {
    return 0;
}

UINT timeEndPeriod(UINT) {
    return 0;
}

void Sleep(DWORD milliseconds) {
    SDL_Delay(milliseconds);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    if (sdlplatform::session.sdl.capturingBoxes) {
        sdlplatform::state.capturedBoxes.emplace_back(text);
        return 1;
    }
    const Uint32 kind =
        (type & MB_ICONEXCLAMATION) != 0 ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(kind, caption, text, nullptr) != 0) {
        // No display to show it on: the terminal is the only place left.
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
    return 1;  // IDOK
}

std::string windowFailureCause() {
    return sdlplatform::state.windowFailure;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName == nullptr ? &sdlplatform::thisModule : nullptr;
}

// ---- Test seams --------------------------------------------------------------------------

void useDisplaylessVideo() {
    // SDL's offscreen driver: windows in memory, with EGL's surfaceless GL contexts.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

void failNextPlatformCall(PlatformCall call) {
    sdlplatform::state.pendingFaults.insert(call);
}

void runAtPlatformCall(PlatformCall call, int occurrence, void (*action)()) {
    sdlplatform::state.testActions.push_back(sdlplatform::TestAction{call, occurrence, action});
}

void useManualPerformanceCounter(std::int64_t frequency, std::int64_t start) {
    sdlplatform::state.manualCounter = true;
    sdlplatform::state.manualFrequency = frequency;
    sdlplatform::state.manualValue = start;
}

void setManualPerformanceCounter(std::int64_t value) {
    sdlplatform::state.manualValue = value;
}

void advanceManualPerformanceCounter(std::int64_t counts) {
    sdlplatform::state.manualValue += counts;
}

void useRealPerformanceCounter() {
    sdlplatform::state.manualCounter = false;
}

void captureMessageBoxes(bool capture) {
    sdlplatform::session.sdl.capturingBoxes = capture;
}

const std::vector<std::string>& capturedMessageBoxes() {
    return sdlplatform::state.capturedBoxes;
}
