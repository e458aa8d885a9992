// The entry's run in steps: the window class, the window record, and a life's window and scene
// made and ended.
#include "app/window_life.h"

#include <memory>

#include "app/app_state.h"
#include "app/frame_step.h"
#include "app/monitor_drawables.h"
#include "scene/kaleidoscope.h"
#include "snapshot/png_snapshot.h"

bool registerWindowClass(const AppInfo& appInfo) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = appInfo.instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Black, like the picture: the background shows from the moment the window appears until the
    // first frame, and a system colour can be anything (white, in Wine's default scheme).
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = appInfo.className;
    if (RegisterClassExA(&windowClass) == 0) {
        MessageBoxA(nullptr, "RegisterClassEx Failed!", "Error", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void setUpWindowRecord(GlWindow& glWindow, AppInfo& appInfo, std::int32_t desktopWidth,
                       std::int32_t desktopHeight) {
    sceneHolder = &glWindow.scene;
    moduleInstance = appInfo.instance;
    glWindow.appInfo = &appInfo;
    glWindow.caption = kWindowCaption;
    glWindow.width = desktopWidth;
    glWindow.height = desktopHeight;
    glWindow.colorBits = 32;
    glWindow.fullScreen = 1;
}

bool beginLives(const GlWindow& glWindow, const AppInfo& appInfo) {
    if (!registerWindowClass(appInfo)) {
        return false;
    }
    running = true;
    fullScreenMode = glWindow.fullScreen;
    return true;
}

void endLives(const AppInfo& appInfo) {
    UnregisterClassA(appInfo.className, appInfo.instance);
    sceneHolder = nullptr;
    // The window is gone at once; the snapshots asked for are written before the process ends.
    finishSnapshots();
}

bool openLifeWindow(GlWindow& glWindow) {
    glWindow.fullScreen = fullScreenMode;
    return glWindow.create();
}

void openLifeScene(GlWindow& glWindow) {
    const ClientSize client = clientSize(glWindow);
    glWindow.scene = std::make_unique<Kaleidoscope>(client.width, client.height);
    glWindow.scene->viewports = glWindow.run.monitorViewports;
    glWindow.scene->viewDrawables = monitorDrawables(glWindow.deviceContext);
    glWindow.scene->applySettings(glWindow.role.settings);
}

void closeLife(GlWindow& glWindow) {
    if (glWindow.scene != nullptr) {
        drawLastFrame(*glWindow.scene);
    }
    glWindow.scene.reset();
    glWindow.destroy();
}
