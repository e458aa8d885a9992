// The program's one window with its device context and GL context, created in full screen
// over the desktop or as an overlapped window slightly smaller than the desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/frame_pacer.h"
#include "app/platform/win32_api.h"
#include "app/window_role.h"
#include "scene/scene_viewport.h"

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

// What the shell learns while a run goes on, beside the role it was started in.
struct RunState {
    // The window the program's window is a child of (the role's parent), null for none.
    HWND parent = nullptr;
    // Where the pointer was when the window appeared; the saver measures its movement from here.
    POINT cursorStart{};
    // The parent's destruction took the window with it.
    bool parentGone = false;
    // Over the virtual screen: where the window's top left goes, and each monitor's part of it,
    // which shows a whole figure.
    POINT origin{};
    std::vector<SceneViewport> monitorViewports;
    // The system said the display is off; nothing is drawn until it says it is on again.
    bool displayOff = false;
    HPOWERNOTIFY displayStateNotification = nullptr;
    // The schedule of the role's frame rate, where it has one.
    FramePacer pacer;
    // The loop waited while nothing could be seen, and has drawn no frame since.
    bool rested = false;
};

struct GlWindow {
    // The life's scene; made and released with the window's GL context current.
    std::unique_ptr<Kaleidoscope> scene;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC glContext = nullptr;
    AppInfo* appInfo = nullptr;
    const char* caption = nullptr;
    // The area the window covers: the desktop's size, or the parent's client size as last followed.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colorBits = 0;
    std::int32_t fullScreen = 0;
    std::int32_t active = 0;
    WindowRole role;
    RunState run;

    // Window, device context, pixel format and GL context in the mode held in fullScreen, the
    // context current and the window shown. On failure everything made is released again.
    bool create();
    // Releases whatever of the window and its contexts exists; the one way out of a life and of a
    // failed creation.
    void destroy();
    void runFrame();
    void requestQuit();
    void requestModeToggle();
    // Takes on the parent's client size when it has changed.
    void followParent();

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
