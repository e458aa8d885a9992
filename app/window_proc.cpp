// The window procedure of the class "OpenGL": creation, sizing, closing, the system commands
// that would start the screen saver, the mode toggle, and the keys the shell handles itself, each
// as the window's role says.
#include "app/app_state.h"
#include "app/display_change.h"
#include "app/display_rest.h"
#include "app/gl_window.h"
#include "app/saver_input.h"
#include "scene/kaleidoscope.h"
#include "snapshot/png_snapshot.h"

namespace {

constexpr WPARAM kLastKeyCode = 255;

void saveSnapshot(GlWindow& glWindow) {
    if (glWindow.scene != nullptr) {
        requestSnapshot();
    }
}

struct ShellKey {
    WPARAM key;
    void (*command)(GlWindow& glWindow);
};

// The keys the shell handles itself, by their virtual-key codes (a letter's code is its capital).
// Every other key goes to the scene.
constexpr ShellKey kShellKeys[] = {
    {VK_ESCAPE, [](GlWindow& glWindow) { glWindow.requestQuit(); }},
    {'P', saveSnapshot},
    {VK_F1, [](GlWindow& glWindow) { glWindow.requestModeToggle(); }},
};

LRESULT keyDown(GlWindow& glWindow, WPARAM key) {
    for (const ShellKey& shellKey : kShellKeys) {
        if (shellKey.key == key) {
            shellKey.command(glWindow);
            return 0;
        }
    }
    if (glWindow.scene != nullptr) {
        glWindow.scene->handleKey(static_cast<unsigned int>(key));
    }
    return 0;
}

}  // namespace

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* glWindow = reinterpret_cast<GlWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_CREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        return 0;
    }
    if (glWindow == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    const WindowRole& role = glWindow->role;
    if (role.endsOnAnyInput && endsSaver(*glWindow, message)) {
        glWindow->requestQuit();
        return 0;
    }

    switch (message) {
    case WM_DESTROY:
        // The shell clears `window` before destroying it itself, so this is the parent taking its
        // child window with it.
        if (role.parent != WindowParent::None && hwnd == glWindow->window) {
            glWindow->run.parentGone = true;
            running = false;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
            glWindow->active = 1;
            resizeScene(LOWORD(lParam), HIWORD(lParam));
            return 0;
        }
        if (wParam == SIZE_MINIMIZED) {
            glWindow->active = 0;
            return 0;
        }
        break;
    case WM_CLOSE:
        glWindow->requestQuit();
        return 0;
    case WM_DISPLAYCHANGE:
        if (hwnd == glWindow->window) {
            followDisplayChange(*glWindow);
        }
        break;
    case WM_ENDSESSION:
        // The session ends (a logoff, or the display gone): the process may end as soon as this
        // returns, so the snapshots already taken are written now. Nothing here may draw or touch
        // the window, whose display may be gone.
        if (wParam != FALSE) {
            finishSnapshots();
            glWindow->requestQuit();
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam > kLastKeyCode || !role.takesKeys) {
            break;
        }
        return keyDown(*glWindow, wParam);
    case WM_KEYUP:
        if (wParam > kLastKeyCode || !role.takesKeys) {
            break;
        }
        return 0;
    case WM_SYSCOMMAND: {
        // The low four bits of the command are the system's own.
        const WPARAM command = wParam & 0xFFF0;
        if ((command == SC_SCREENSAVE && role.holdsOffScreenSaver) ||
            (command == SC_MONITORPOWER && role.holdsOffMonitorPower)) {
            return 0;
        }
        break;
    }
    case WM_POWERBROADCAST:
        if (followDisplayState(*glWindow, wParam, lParam)) {
            return TRUE;
        }
        break;
    case kModeToggleMessage:
        switchWindowMode();
        PostMessageA(hwnd, WM_QUIT, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
