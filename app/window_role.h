// What the program's window is for, worked out once from how the program was started: whether it
// is steered from the keyboard, which input ends the run, what it holds off, whose window it is
// drawn in and which part of the screen it covers. Every part of the shell that behaves
// differently for a preview, a saver or the program reads it here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/start_mode.h"

// The window the program's window is a child of.
enum class WindowParent {
    None,     // a top-level window of its own
    Given,    // the host's window, by the number in `parentWindow`
    Desktop,  // the whole screen, behind GetDesktopWindow()
    Shell,    // the desktop's background behind the other windows, behind GetShellWindow()
};

// The area the window is sized to.
enum class ScreenArea {
    PrimaryDisplay,  // the primary display, or a window a little smaller than it
    ParentClient,    // the parent's client area, followed as it changes size
    VirtualScreen,   // every monitor: the rectangle that holds them all, a figure on each
};

struct WindowRole {
    // The keys steer the picture, quit and switch the window mode.
    bool takesKeys = true;
    // Any key, button, wheel turn or pointer movement ends the run.
    bool endsOnAnyInput = false;
    // The system's screen saver and its turning the monitor off wait while the window is there.
    bool holdsOffScreenSaver = true;
    bool holdsOffMonitorPower = true;
    WindowParent parent = WindowParent::None;
    std::uintptr_t parentWindow = 0;
    ScreenArea covers = ScreenArea::PrimaryDisplay;
    // Behind GetShellWindow(): the outputs covered, by name; empty for every one.
    std::vector<std::string> outputs;
    // What every picture of the run starts with.
    SceneSettings settings;
    // Over the virtual screen: where the figures go.
    MonitorChoice monitors = MonitorChoice::Each;
    // The frame rate the shell holds; 0 for the scene's own pacing, the sleep its clock tunes.
    std::int32_t framesPerSecond = 0;
};

// The role of the window of a start that makes one (the program, the saver or a preview), with
// the settings the run was given.
WindowRole windowRoleFor(const StartMode& start, const RunSettings& settings);
