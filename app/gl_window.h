// The program's one window with its device context and GL context, created in full screen
// over the desktop or as an overlapped window slightly smaller than the desktop.
#pragma once

#include <cstdint>

#include "app/platform/win32_api.h"
#include "app/start_mode.h"

class Kaleidoscope;

struct AppInfo {
    HINSTANCE instance = nullptr;
    const char* className = nullptr;
};

// Private message that asks for a rebuild in the other window mode.
constexpr UINT kModeToggleMessage = WM_USER + 1;

struct ClientSize {
    std::int32_t width;
    std::int32_t height;
};

struct GlWindow {
    Kaleidoscope* scene = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
    AppInfo* appInfo = nullptr;
    const char* caption = nullptr;
    std::int32_t width = 0;  // desktop size, for the whole run
    std::int32_t height = 0;
    std::int32_t colorBits = 0;
    std::int32_t fullScreen = 0;
    std::int32_t active = 0;
    // Saver: any input ends the run. Preview: a child of `host` (in place of the desktop) that
    // fills its client area, follows its size, and ends the run when it goes with its host.
    StartKind startKind = StartKind::Program;
    HWND host = nullptr;
    // What every scene of the run starts with.
    SceneSettings settings;
    POINT cursorStart{};  // Saver: where the pointer was when the window appeared
    bool hostGone = false;

    // Window, device context, pixel format and GL context in the mode held in fullScreen, the
    // context current and the window shown. On failure everything made is released again.
    bool create();
    // Releases whatever of the window and its contexts exists; the one way out of a pass and of a
    // failed creation.
    void destroy();
    void runFrame();
    void requestQuit();
    void requestModeToggle();
    // Preview: takes on the host's client size when it has changed.
    void followHost();

private:
    // Device context, pixel format and GL context for the window just made; false at the first
    // step that fails, leaving what it made for destroy().
    bool makeContext(const PIXELFORMATDESCRIPTOR& descriptor);
};

// The drawing area of a window in the record's current mode.
ClientSize clientSize(const GlWindow& glWindow);

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Resizes the current scene, if there is one, to a client size in pixels.
void resizeScene(std::int32_t width, std::int32_t height);
