// The window procedure of the class "OpenGL": creation, sizing, closing, the system commands
// that would start the screen saver, the mode toggle, and the keys the shell handles itself.
#include "app/app_state.h"
#include "app/gl_window.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr WPARAM kKeyP = 0x50;
constexpr WPARAM kLastKeyCode = 255;

LRESULT keyDown(GlWindow& glWindow, WPARAM key) {
    switch (key) {
    case VK_ESCAPE:
        glWindow.requestQuit();
        break;
    case kKeyP:
        if (glWindow.scene != nullptr) {
            glWindow.scene->saveSnapshot();
        }
        break;
    case VK_F1:
        glWindow.requestModeToggle();
        break;
    default:
        if (glWindow.scene != nullptr) {
            glWindow.scene->handleKey(static_cast<unsigned int>(key));
        }
        break;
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

    switch (message) {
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
    case WM_KEYDOWN:
        if (wParam > kLastKeyCode) {
            break;
        }
        return keyDown(*glWindow, wParam);
    case WM_KEYUP:
        if (wParam > kLastKeyCode) {
            break;
        }
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) {
            return 0;
        }
        break;
    case kModeToggleMessage:
        fullScreenMode = fullScreenMode != 1 ? 1 : 0;
        PostMessageA(hwnd, WM_QUIT, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
