// Records behind the handles of the SDL platform layer, shared by its files and by nothing else.
#pragma once

#include <SDL.h>

#include <string>

#include "app/platform/platform_testing.h"
#include "app/platform/win32_api.h"

struct PlatformWindow {
    SDL_Window* sdlWindow = nullptr;
    Uint32 sdlWindowId = 0;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    PlatformDeviceContext* deviceContext = nullptr;
};

struct PlatformDeviceContext {
    PlatformWindow* window = nullptr;
    int pixelFormat = 0;
};

struct PlatformGlContext {
    SDL_GLContext context = nullptr;
    PlatformWindow* window = nullptr;
};

namespace sdlplatform {

// Starts SDL's video subsystem on first use; false when there is no display to open.
bool ensureVideo();
bool videoStarted();

// True once when a test asked `call` to fail.
bool consumeFault(PlatformCall call);

// Creates the SDL window of `window` anew from its record, hidden, with the current GL attributes.
bool realiseWindow(PlatformWindow* window);
PlatformWindow* windowFromSdlId(Uint32 id);
PlatformWindow* newestWindow();
bool isLiveWindow(HWND window);

// Calls the window procedure directly, as Windows does for sent messages.
LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops the queued messages of a window that is going away.
void discardMessagesFor(HWND window);
void discardAllMessages();

// The GL side of a window that is being destroyed: its contexts become unusable.
void forgetContextsOf(PlatformWindow* window);
void releaseDeviceContext(PlatformWindow* window);

WPARAM virtualKeyFromSdl(SDL_Keycode key);

void applyCursorVisibility();
void resetWindowsForTesting();
void resetGlForTesting();
void resetMessagesForTesting();

}  // namespace sdlplatform
