// The shell's process-wide state.
#include "app/app_state.h"

bool running = false;
int fullScreenMode = 1;
HINSTANCE moduleInstance = nullptr;
std::unique_ptr<Kaleidoscope>* sceneHolder = nullptr;

void switchWindowMode() {
    fullScreenMode = fullScreenMode != 1 ? 1 : 0;
}

void resetAppState() {
    running = false;
    fullScreenMode = 1;
    moduleInstance = nullptr;
    // Only the pointer is cleared: the scene belongs to the record it pointed into and is not
    // released here.
    sceneHolder = nullptr;
}
