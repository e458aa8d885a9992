// The entry's run in steps: the window record, and a pass's window and scene made and ended.
#include "app/window_life.h"

#include <memory>

#include "app/app_state.h"
#include "app/frame_step.h"
#include "app/monitor_drawables.h"
#include "app/win_main.h"
#include "scene/kaleidoscope.h"
#include "snapshot/png_snapshot.h"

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

bool beginPasses(const GlWindow& glWindow, const AppInfo& appInfo) {
    if (!registerWindowClass(appInfo)) {
        return false;
    }
    running = true;
    fullScreenMode = glWindow.fullScreen;
    return true;
}

void endPasses(const AppInfo& appInfo) {
    UnregisterClassA(appInfo.className, appInfo.instance);
    sceneHolder = nullptr;
    // The window is gone at once; the snapshots asked for are written before the process ends.
    finishSnapshots();
}

bool openPassWindow(GlWindow& glWindow) {
    glWindow.fullScreen = fullScreenMode;
    return glWindow.create();
}

void openPassScene(GlWindow& glWindow) {
    const ClientSize client = clientSize(glWindow);
    glWindow.scene = std::make_unique<Kaleidoscope>(client.width, client.height);
    glWindow.scene->viewports = glWindow.run.monitorViewports;
    glWindow.scene->viewDrawables = monitorDrawables(glWindow.deviceContext);
    glWindow.scene->applySettings(glWindow.role.settings);
}

void closePass(GlWindow& glWindow) {
    if (glWindow.scene != nullptr) {
        drawLastFrame(*glWindow.scene);
    }
    glWindow.scene.reset();
    glWindow.destroy();
}
