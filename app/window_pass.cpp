// The entry's run in steps: the window record, and a pass's window and scene made and ended.
#include "app/window_pass.h"

#include "app/app_state.h"
#include "scene/kaleidoscope.h"
#include "snapshot/png_snapshot.h"

// Holds the steps of the entry's run in the order they must be taken. The record is set up and the
// class registered once, then each pass opens its window, opens its scene and closes both, and the
// class is unregistered at the end. The steps share the window record and the shell's globals. One
// of these, `sceneHolder`, points into the record, so the record must stay in place until
// `endPasses` clears it.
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

bool openPassWindow(GlWindow& glWindow) {
    // Read again for each pass, so a mode change made during one pass shapes the next window.
    glWindow.fullScreen = fullScreenMode;
    return glWindow.create();
}

void openPassScene(GlWindow& glWindow) {
    const ClientSize client = clientSize(glWindow);
    glWindow.scene = new Kaleidoscope(client.width, client.height);
    glWindow.scene->applySettings(glWindow.settings);
}

void closePass(GlWindow& glWindow) {
    if (glWindow.scene != nullptr) {
        // P just before a quit or mode switch still gets its frame.
        takeLastSnapshots(*glWindow.scene);
    }
    delete glWindow.scene;
    glWindow.scene = nullptr;
    glWindow.destroy();
}
