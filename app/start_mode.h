// How the program was asked to start: on its own, or by a screen-saver host (the Windows .scr
// switches, or an X11 screen-saver daemon's arguments and XSCREENSAVER_WINDOW), and which
// settings its switches choose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/run_settings.h"

enum class StartKind {
    Program,         // no host: the keyboard-steered program
    Saver,           // full screen until any input
    Preview,         // drawn inside a window that the host owns
    Wallpaper,       // the desktop's background, behind the other windows, until ended
    Settings,        // the host's settings: a dialog on Windows, the settings file checked elsewhere
    PasswordChange,  // nothing to do
    Version,         // print the program's name and version
    Help,            // print the usage
    Invalid,         // the command line makes no sense; `error` says why
};

struct StartMode {
    StartKind kind = StartKind::Program;
    // Preview: the host's window, or 0 with `rootWindow` for the whole screen. Settings: the box's
    // owner, 0 for none.
    std::uintptr_t window = 0;
    bool rootWindow = false;
    // Wallpaper: the outputs it covers, by the names the compositor gives them (swaybg's -o OUTPUT,
    // once for each); empty for every output, as without -o or with -o *.
    std::vector<std::string> outputs;
    // From the settings switches (--glow, --no-glow, --wedges N, --fps N, ...), over what is stored.
    SettingChoices switches;
    std::string error;
};

// The exit status of a start with a command line that makes no sense.
constexpr int kStartModeErrorStatus = 2;

// Every saver form (/s, /p, the X11 ones and --wallpaper) reads the stored settings (the registry on Windows,
// the settings file elsewhere) as it starts; the program on its own reads none.
bool readsStoredSettings(const StartMode& mode);

// `arguments` without the program's name; `saverWindow` is the value of XSCREENSAVER_WINDOW, or
// null when it is not set.
StartMode parseStartMode(const std::vector<std::string>& arguments, const char* saverWindow);

// The arguments of a Windows command line (the part after the program's name), split at blanks.
std::vector<std::string> splitCommandLine(const char* commandLine);

// The usage lines that follow every error message.
const char* startModeUsage();

// What --help prints: the usage lines, then one line for each switch saying what it does.
const char* startModeHelp();

// "prismhollow <version>", what --version prints.
const char* versionText();
