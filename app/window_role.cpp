// The window's role for each way the program is started.
#include "app/window_role.h"

WindowRole windowRoleFor(const StartMode& start, const RunSettings& settings) {
    WindowRole role;
    role.settings = settings.scene;
    role.monitors = settings.monitors;
    // The saver forms hold the chosen rate; the program on its own only when the switch asks.
    role.framesPerSecond =
        readsStoredSettings(start) ? settings.framesPerSecond : start.switches.framesPerSecond.value_or(0);
    switch (start.kind) {
    case StartKind::Saver:
        role.takesKeys = false;
        role.endsOnAnyInput = true;
        role.holdsOffMonitorPower = false;
        role.covers = ScreenArea::VirtualScreen;
        break;
    case StartKind::Preview:
        // A preview is a guest in its host's window: the keyboard, the pointer and the screen
        // saver stay the host's.
        role.takesKeys = false;
        role.holdsOffScreenSaver = false;
        role.holdsOffMonitorPower = false;
        role.parent = start.rootWindow ? WindowParent::Desktop : WindowParent::Given;
        role.parentWindow = start.window;
        role.covers = ScreenArea::ParentClient;
        break;
    case StartKind::Wallpaper:
        // The desktop's background: seen all day beside other programs, whose keyboard, pointer
        // and idle time it leaves alone.
        role.takesKeys = false;
        role.holdsOffScreenSaver = false;
        role.holdsOffMonitorPower = false;
        role.parent = WindowParent::Shell;
        role.covers = ScreenArea::VirtualScreen;
        role.outputs = start.outputs;
        break;
    default:
        break;
    }
    return role;
}
