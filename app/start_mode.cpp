// Reads the screen-saver host's command line: the Windows .scr switches (/s, /p, /c, /a, with
// "/" or "-", any case, the window after a colon or as the next argument), the X11 hack
// arguments (--root, --window-id, and the daemon's XSCREENSAVER_WINDOW), the desktop background
// (--wallpaper, with the arguments sway hands its background program), the settings
// switches that go with any saver form or stand alone (--no-glow, --no-mirrors, --wedges N,
// --monitors CHOICE), and --version and --help.
#include "app/start_mode.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

StartMode invalid(std::string error) {
    StartMode mode;
    mode.kind = StartKind::Invalid;
    mode.error = std::move(error);
    return mode;
}

// A window number as hosts write it: decimal, or hexadecimal after 0x. Zero names no window.
bool parseWindowNumber(const std::string& text, std::uintptr_t& number) {
    std::size_t position = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        position = 2;
        base = 16;
    }
    if (position == text.size()) {
        return false;
    }
    std::uintptr_t value = 0;
    for (; position < text.size(); ++position) {
        const unsigned char digit = static_cast<unsigned char>(text[position]);
        unsigned digitValue = 0;
        if (std::isdigit(digit) != 0) {
            digitValue = digit - '0';
        } else if (base == 16 && std::isxdigit(digit) != 0) {
            digitValue = static_cast<unsigned>(std::tolower(digit) - 'a' + 10);
        } else {
            return false;
        }
        if (value > (std::numeric_limits<std::uintptr_t>::max() - digitValue) / base) {
            return false;
        }
        value = value * base + digitValue;
    }
    number = value;
    return value != 0;
}

std::string notAWindow(const std::string& text) {
    return "\"" + text + "\" is not a window number (decimal, or hexadecimal after 0x)";
}

// The window that XSCREENSAVER_WINDOW names, the daemon's way of handing over its window.
StartMode daemonWindow(const char* saverWindow) {
    StartMode mode;
    mode.kind = StartKind::Preview;
    if (!parseWindowNumber(saverWindow, mode.window)) {
        return invalid("XSCREENSAVER_WINDOW: " + notAWindow(saverWindow));
    }
    return mode;
}

// A Windows switch: "/" or "-", one of the letters s, p, c and a, then nothing or ":" and a value.
struct Switch {
    char letter = 0;
    bool hasValue = false;
    std::string value;
};

bool readSwitch(const std::string& argument, Switch& found) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) {
        return false;
    }
    if (argument.size() > 2 && argument[2] != ':') {
        return false;
    }
    found.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(argument[1])));
    if (std::string("spca").find(found.letter) == std::string::npos) {
        return false;
    }
    found.hasValue = argument.size() > 2;
    found.value = found.hasValue ? argument.substr(3) : std::string();
    return true;
}

bool startsWithSwitch(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0][0] == '/' || arguments[0][0] == '-');
}

// What a settings switch that takes a value wants after it, for the messages.
struct ValueWords {
    const char* what;    // "a number of wedges"
    const char* values;  // every value it takes
};
constexpr const char* kWedgeWords = "10, 12, 14, 16, 18, 20, 22 or 24";
constexpr const char* kMonitorWords = "each, span or main";

// The value after the switch at `at`, read by `read`; `at` moves onto it. False, with `error`
// saying why, when there is none or it is not one the switch takes.
template <typename Value>
bool readSwitchValue(const std::vector<std::string>& arguments, std::size_t& at, const ValueWords& words,
                     bool (*read)(const std::string&, Value&), Value& value, std::string& error) {
    const std::string& argument = arguments[at];
    if (at + 1 == arguments.size()) {
        error = argument + " needs " + words.what + ": " + words.values;
        return false;
    }
    const std::string& text = arguments[++at];
    if (!read(text, value)) {
        error = argument + ": \"" + text + "\" is not " + words.what + " (" + words.values + ")";
        return false;
    }
    return true;
}

// The command line with its settings switches taken out, wherever they stood, and what they say.
struct SettingSwitches {
    std::vector<std::string> rest;
    SettingChoices choices;
    std::string first;  // the first settings switch, as written; empty when there was none
    std::string error;
};

SettingSwitches takeSettingSwitches(const std::vector<std::string>& arguments) {
    SettingSwitches taken;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument.empty() || argument[0] != '-') {
            taken.rest.push_back(argument);
            continue;
        }
        // One dash or two, as for --root.
        const std::string name = argument.substr(argument.rfind("--", 0) == 0 ? 2 : 1);
        if (name == "no-glow") {
            taken.choices.glow = false;
        } else if (name == "no-mirrors") {
            taken.choices.mirrors = false;
        } else if (name == "wedges") {
            std::int32_t count = 0;
            if (!readSwitchValue(arguments, at, {"a number of wedges", kWedgeWords}, readWedgeCount, count,
                                 taken.error)) {
                return taken;
            }
            taken.choices.wedges = count;
        } else if (name == "monitors") {
            MonitorChoice choice = MonitorChoice::Each;
            if (!readSwitchValue(arguments, at, {"a choice of monitors", kMonitorWords}, readMonitorChoice,
                                 choice, taken.error)) {
                return taken;
            }
            taken.choices.monitors = choice;
        } else {
            taken.rest.push_back(argument);
            continue;
        }
        if (taken.first.empty()) {
            taken.first = argument;
        }
    }
    return taken;
}

bool isWallpaperSwitch(const std::string& argument) {
    return argument == "--wallpaper";
}

// Sway starts its background program (swaybg_command, a program's path alone) with swaybg's
// arguments: -o OUTPUT, then -i IMAGE, -m MODE or -c COLOUR, for each output's background. They
// start the wallpaper, as --wallpaper does, and beside it they are taken and ignored, the figure
// covering every output; anywhere else -c is the Windows settings switch.
bool isBackgroundArgument(const std::string& argument) {
    return argument == "-o" || argument == "-i" || argument == "-m" || argument == "-c";
}

// The arguments without swaybg's, and --wallpaper where they alone were given; `error` says why
// not when one of them lacks its value.
std::vector<std::string> withoutBackgroundArguments(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    const bool swaybgForm = !arguments.empty() && arguments[0] == "-o";
    if (!swaybgForm && std::none_of(arguments.begin(), arguments.end(), isWallpaperSwitch)) {
        return arguments;
    }
    std::vector<std::string> kept;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (!isBackgroundArgument(argument)) {
            kept.push_back(argument);
        } else if (at + 1 == arguments.size()) {
            error = argument + " needs a value (the background's arguments of swaybg)";
            return arguments;
        } else {
            ++at;
        }
    }
    if (swaybgForm && std::none_of(kept.begin(), kept.end(), isWallpaperSwitch)) {
        kept.insert(kept.begin(), "--wallpaper");
    }
    return kept;
}

bool isRootSwitch(const std::string& argument) {
    return argument == "--root" || argument == "-root";
}

bool isWindowIdSwitch(const std::string& argument) {
    return argument == "--window-id" || argument == "-window-id";
}

// xscreensaver's settings tool previews a saver by adding --window-id to the saver's command line,
// which for the daemon says --root: the given window wins, as it does for the daemon's own savers.
void dropRootBesideWindowId(std::vector<std::string>& arguments) {
    if (std::none_of(arguments.begin(), arguments.end(), isWindowIdSwitch)) {
        return;
    }
    const auto root = std::find_if(arguments.begin(), arguments.end(), isRootSwitch);
    if (root != arguments.end()) {
        arguments.erase(root);
    }
}

// The host's part of a command line that starts with a switch.
StartMode parseHostArguments(const std::vector<std::string>& arguments, const char* saverWindow) {
    const std::string& first = arguments[0];
    std::size_t used = 1;
    StartMode mode;

    Switch windowsSwitch;
    if (first == "--version") {
        mode.kind = StartKind::Version;
    } else if (first == "--help") {
        mode.kind = StartKind::Help;
    } else if (isWallpaperSwitch(first)) {
        mode.kind = StartKind::Wallpaper;
    } else if (isRootSwitch(first)) {
        if (saverWindow != nullptr) {
            mode = daemonWindow(saverWindow);
        } else {
            mode.kind = StartKind::Preview;
            mode.rootWindow = true;
        }
    } else if (isWindowIdSwitch(first)) {
        if (arguments.size() < 2) {
            return invalid(first + " needs the number of the window to draw into");
        }
        mode.kind = StartKind::Preview;
        if (!parseWindowNumber(arguments[1], mode.window)) {
            return invalid(first + ": " + notAWindow(arguments[1]));
        }
        used = 2;
    } else if (readSwitch(first, windowsSwitch)) {
        const std::string name = std::string("/") + windowsSwitch.letter;
        // The window may follow as the next argument; /s takes none.
        const bool takesWindow = windowsSwitch.letter != 's';
        if (takesWindow && !windowsSwitch.hasValue && arguments.size() > 1) {
            windowsSwitch.hasValue = true;
            windowsSwitch.value = arguments[1];
            used = 2;
        }
        if (!takesWindow && windowsSwitch.hasValue) {
            return invalid("/s takes no window: \"" + first + "\"");
        }
        if (windowsSwitch.letter == 'p' && !windowsSwitch.hasValue) {
            return invalid("/p needs the number of the window to draw into");
        }
        if (windowsSwitch.hasValue && !parseWindowNumber(windowsSwitch.value, mode.window)) {
            return invalid(name + ": " + notAWindow(windowsSwitch.value));
        }
        switch (windowsSwitch.letter) {
        case 's':
            mode.kind = StartKind::Saver;
            break;
        case 'p':
            mode.kind = StartKind::Preview;
            break;
        case 'c':
            mode.kind = StartKind::Settings;
            break;
        default:
            mode.kind = StartKind::PasswordChange;
            mode.window = 0;
            break;
        }
    } else {
        return invalid("unknown argument \"" + first + "\"");
    }

    if (mode.kind != StartKind::Invalid && arguments.size() > used) {
        return invalid("unexpected argument \"" + arguments[used] + "\" after \"" + first + "\"");
    }
    return mode;
}

}  // namespace

StartMode parseStartMode(const std::vector<std::string>& arguments, const char* saverWindow) {
    // Hosts pass switches; a command line that starts with anything else is not a host's, and
    // the program ignores it as it always has.
    if (!startsWithSwitch(arguments)) {
        return saverWindow != nullptr ? daemonWindow(saverWindow) : StartMode{};
    }
    SettingSwitches taken = takeSettingSwitches(arguments);
    if (!taken.error.empty()) {
        return invalid(taken.error);
    }
    std::string backgroundError;
    taken.rest = withoutBackgroundArguments(taken.rest, backgroundError);
    if (!backgroundError.empty()) {
        return invalid(backgroundError);
    }
    dropRootBesideWindowId(taken.rest);
    // Settings switches alone start the program, or draw into the daemon's window, with them.
    StartMode mode;
    if (taken.rest.empty()) {
        if (saverWindow != nullptr) {
            mode = daemonWindow(saverWindow);
        }
    } else if (!startsWithSwitch(taken.rest)) {
        return invalid("unexpected argument \"" + taken.rest[0] + "\" after \"" + taken.first + "\"");
    } else {
        mode = parseHostArguments(taken.rest, saverWindow);
        const bool settingsStart = mode.kind == StartKind::Settings || mode.kind == StartKind::PasswordChange;
        if (settingsStart && !taken.first.empty()) {
            return invalid("\"" + taken.first + "\" cannot go with \"" + taken.rest[0] +
                           "\": it starts no saver");
        }
    }
    mode.switches = taken.choices;
    return mode;
}

bool readsStoredSettings(const StartMode& mode) {
    return mode.kind == StartKind::Saver || mode.kind == StartKind::Preview ||
           mode.kind == StartKind::Wallpaper;
}

std::vector<std::string> splitCommandLine(const char* commandLine) {
    std::vector<std::string> arguments;
    if (commandLine == nullptr) {
        return arguments;
    }
    std::string current;
    for (const char* at = commandLine;; ++at) {
        const bool blank = *at == ' ' || *at == '\t' || *at == '\0';
        if (!blank) {
            current += *at;
        } else if (!current.empty()) {
            arguments.push_back(current);
            current.clear();
        }
        if (*at == '\0') {
            return arguments;
        }
    }
}

// The usage lines, said after every error as well.
constexpr const char* kUsage =
    "usage: prismhollow [/s | /p WINDOW | --root | --window-id WINDOW | --wallpaper]\n"
    "                   [--no-glow] [--no-mirrors] [--wedges N] [--monitors CHOICE]\n"
    "       prismhollow [/c[:WINDOW] | /a]\n"
    "       prismhollow [--version | --help]";

// What each switch does, one line each, as --help prints it after the usage.
constexpr const char* kSwitches =
    "Without arguments, the kaleidoscope full screen, steered from the keyboard until Escape.\n"
    "A WINDOW is a number, decimal or hexadecimal after 0x; Windows' switches take / or -.\n"
    "\n"
    "  /s                  the screen saver: every monitor, until any key or mouse input\n"
    "  /p WINDOW           the preview, drawn inside the host's window WINDOW (also /p:WINDOW)\n"
    "  /c[:WINDOW]         the settings: a dialog on Windows, owned by WINDOW; elsewhere a note\n"
    "                      on the settings file\n"
    "  /a                  the password change of old Windows versions: ends at once\n"
    "  --root              draw into XSCREENSAVER_WINDOW's window, or the root window\n"
    "  --window-id WINDOW  draw into the X11 window WINDOW, beside --root too (a preview)\n"
    "  --wallpaper         the desktop's background on every monitor, behind the windows, until\n"
    "                      SIGTERM; swaybg's arguments (-o OUTPUT, -i IMAGE, -m MODE, -c COLOUR),\n"
    "                      which sway starts its swaybg_command with, start it too, ignored\n"
    "  --no-glow           no glow over the figure\n"
    "  --no-mirrors        no mirrored wedges\n"
    "  --wedges N          a fixed number of wedges: 10, 12, 14, 16, 18, 20, 22 or 24\n"
    "  --monitors CHOICE   /s and --wallpaper over several monitors: each (a figure on\n"
    "                      each), span (one over them all) or main (the main monitor only, the\n"
    "                      others black)\n"
    "  --version           print the name and version, and end\n"
    "  --help              print this help, and end\n"
    "\n"
    "Every saver form reads the stored settings first: on Windows what /c stored, elsewhere\n"
    "$XDG_CONFIG_HOME/prismhollow/prismhollow.conf (~/.config/...), lines like \"wedges = 24\"\n"
    "with the keys glow, mirrors (on or off), wedges (changing or N) and monitors (CHOICE).\n"
    "The switches beside a saver form win over them.";

const char* startModeUsage() {
    return kUsage;
}

const char* startModeHelp() {
    static const std::string help = std::string(kUsage) + "\n\n" + kSwitches;
    return help.c_str();
}

const char* versionText() {
    return "prismhollow " PRISM_VERSION;
}
