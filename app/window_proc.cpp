// The window procedure of the class "OpenGL": creation, sizing, closing, the system commands
// that would start the screen saver, the mode toggle, and the keys the shell handles itself; in
// the saver any input ends the run, and a preview takes no keys and goes with its host.
#include "app/app_state.h"
#include "app/gl_window.h"
#include "app/saver_input.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr WPARAM kLastKeyCode = 255;

void saveSnapshot(GlWindow& glWindow) {
    if (glWindow.scene != nullptr) {
        glWindow.scene->saveSnapshot();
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

    if (glWindow->startKind == StartKind::Saver && endsSaver(*glWindow, message)) {
        glWindow->requestQuit();
        return 0;
    }
    const bool preview = glWindow->startKind == StartKind::Preview;

    switch (message) {
    case WM_DESTROY:
        // The shell clears `window` before destroying it itself, so this is the host taking its
        // child window with it.
        if (preview && hwnd == glWindow->window) {
            glWindow->hostGone = true;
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
    case WM_KEYDOWN:
        if (wParam > kLastKeyCode || preview) {
            break;
        }
        return keyDown(*glWindow, wParam);
    case WM_KEYUP:
        if (wParam > kLastKeyCode || preview) {
            break;
        }
        return 0;
    case WM_SYSCOMMAND: {
        // The screen saver is not started over the program nor over the saver itself; a preview
        // leaves it to its host. The display's own power saving is held off only by the program
        // without a host: while the saver runs, the display goes dark when the system says so.
        // The low four bits of the command are the system's own.
        const WPARAM command = wParam & 0xFFF0;
        if ((command == SC_SCREENSAVE && !preview) ||
            (command == SC_MONITORPOWER && glWindow->startKind == StartKind::Program)) {
            return 0;
        }
        break;
    }
    case kModeToggleMessage:
        fullScreenMode = fullScreenMode != 1 ? 1 : 0;
        PostMessageA(hwnd, WM_QUIT, 0, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
