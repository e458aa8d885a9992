// WinMain, the window class, the outer loop of window passes and the message loop.
#include "app/win_main.h"

#include "app/app_state.h"
#include "app/window_pass.h"
#include "snapshot/png_snapshot.h"

namespace {

constexpr UINT kErrorBox = MB_OK | MB_ICONEXCLAMATION;
// The system colour COLOR_INACTIVEBORDER (11), given as colour index + 1.
constexpr std::uintptr_t kBackgroundBrush = 12;

void showError(const char* text) {
    MessageBoxA(nullptr, text, "Error", kErrorBox);
}

}  // namespace

bool registerWindowClass(const AppInfo& appInfo) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = appInfo.instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(kBackgroundBrush);
    windowClass.lpszClassName = appInfo.className;
    if (RegisterClassExA(&windowClass) == 0) {
        showError("RegisterClassEx Failed!");
        return false;
    }
    return true;
}

void runMessageLoop(GlWindow& glWindow, MSG& msg) {
    for (;;) {
        if (PeekMessageA(&msg, glWindow.window, 0, 0, PM_REMOVE) != FALSE) {
            if (msg.message == WM_QUIT) {
                return;
            }
            DispatchMessageA(&msg);
        } else if (glWindow.active != 0) {
            glWindow.runFrame();
        } else {
            WaitMessage();
        }
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    GlWindow glWindow{};
    AppInfo appInfo{instance, kWindowClassName};
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    setUpWindowRecord(glWindow, appInfo, desktop.right - desktop.left, desktop.bottom - desktop.top);

    if (!registerWindowClass(appInfo)) {
        showError("Error Registering Window Class!");
        return -1;
    }

    running = true;
    fullScreenMode = glWindow.fullScreen;
    int status = 0;
    MSG msg{};
    while (running) {
        if (!openPassWindow(glWindow)) {
            showError("Error Creating OpenGL Window");
            running = false;
            status = kWindowCreationFailedStatus;
            break;
        }
        openPassScene(glWindow);
        runMessageLoop(glWindow, msg);
        closePass(glWindow);
    }

    UnregisterClassA(appInfo.className, appInfo.instance);
    sceneHolder = nullptr;
    // The window is gone at once; the snapshots asked for are written before the process ends.
    finishSnapshots();
    return status;
}
