// Reads the command line: the Windows .scr switches (/s, /p, /c, /a, with "/" or "-", any case,
// the window after a colon or as the next argument), the X11 hack arguments (--root, --window-id,
// and the daemon's XSCREENSAVER_WINDOW), the desktop background (--wallpaper, with the arguments
// sway hands its background program), the settings switches that go with any saver form or stand
// alone, and the switches that answer at once. One table of switches serves the parser,
// the usage and --help.
#include "app/start_mode.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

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

// What a switch of the table is for; each kind is read its own way.
enum class SwitchKind {
    Windows,  // a .scr switch: "/" or "-", a letter, the window after ":" or as the next argument
    Host,     // how an X11 host starts the program, or another start of the program's own
    OnOff,    // a setting turned on with --NAME and off with --no-NAME
    Setting,  // a setting with a value: --NAME VALUE or --NAME=VALUE
    Answer,   // said at once, wherever it stands on the line and whatever else is there
    // Another program's switch with a value, taken beside one start, the value ignored unless it names
    // an output: "-LETTER VALUE"
    PassedOver,
};

// One switch: how it is written, what it does, and what the help says of it. Made with the
// functions below, one for each kind.
struct SwitchRow {
    SwitchKind kind = SwitchKind::Host;
    const char* name = "";                  // after one dash or two; Windows: the letter
    char letter = 0;                        // a short form after one dash, 0 for none
    const char* value = nullptr;            // the value's name in the usage, null for none
    const char* help = "";                  // what the switch does; OnOff: what --NAME does
    const char* offHelp = "";               // OnOff: what --no-NAME does
    StartKind start = StartKind::Program;   // Windows, Host, Answer; PassedOver: what it starts alone
    StartKind beside = StartKind::Program;  // PassedOver: the start it goes with
    bool namesOutput = false;               // PassedOver: the value is an output the start covers
    std::optional<bool> SettingChoices::*onOff = nullptr;  // OnOff: the setting
    // Setting: the value into the choices, false when it is not one of `values`; `what` names it.
    bool (*read)(const std::string& text, SettingChoices& choices) = nullptr;
    const char* what = "";
    const char* values = "";
};

constexpr SwitchRow windowsSwitch(const char* letter, const char* value, StartKind start, const char* help) {
    SwitchRow row;
    row.kind = SwitchKind::Windows;
    row.name = letter;
    row.value = value;
    row.start = start;
    row.help = help;
    return row;
}

constexpr SwitchRow hostSwitch(const char* name, const char* value, StartKind start, const char* help) {
    SwitchRow row;
    row.name = name;
    row.value = value;
    row.start = start;
    row.help = help;
    return row;
}

constexpr SwitchRow onOffSwitch(const char* name, std::optional<bool> SettingChoices::*setting,
                                const char* help, const char* offHelp) {
    SwitchRow row;
    row.kind = SwitchKind::OnOff;
    row.name = name;
    row.onOff = setting;
    row.help = help;
    row.offHelp = offHelp;
    return row;
}

constexpr SwitchRow settingSwitch(const char* name, const char* value,
                                  bool (*read)(const std::string&, SettingChoices&), const char* what,
                                  const char* values, const char* help) {
    SwitchRow row;
    row.kind = SwitchKind::Setting;
    row.name = name;
    row.value = value;
    row.read = read;
    row.what = what;
    row.values = values;
    row.help = help;
    return row;
}

constexpr SwitchRow answerSwitch(const char* name, char letter, StartKind start, const char* help) {
    SwitchRow row;
    row.kind = SwitchKind::Answer;
    row.name = name;
    row.letter = letter;
    row.start = start;
    row.help = help;
    return row;
}

// sway starts its background program (swaybg_command, a program's path alone) with swaybg's
// arguments: -o OUTPUT, then -i IMAGE, -m MODE or -c COLOUR, for each output's background, all
// outputs in one process. They go with the wallpaper, which covers the outputs named and ignores
// the rest; -o first starts it.
constexpr SwitchRow swaybgSwitch(const char* letter, const char* value, bool namesOutput, const char* help) {
    SwitchRow row;
    row.kind = SwitchKind::PassedOver;
    row.name = letter;
    row.value = value;
    row.start = namesOutput ? StartKind::Wallpaper : StartKind::Program;
    row.beside = StartKind::Wallpaper;
    row.namesOutput = namesOutput;
    row.help = help;
    return row;
}

bool readWedgesSwitch(const std::string& text, SettingChoices& choices) {
    std::int32_t wedges = kChangingWedges;
    if (!readWedgesValue(text, wedges)) {
        return false;
    }
    choices.wedges = wedges;
    return true;
}

bool readMonitorsSwitch(const std::string& text, SettingChoices& choices) {
    MonitorChoice monitors = MonitorChoice::Each;
    if (!readMonitorChoice(text, monitors)) {
        return false;
    }
    choices.monitors = monitors;
    return true;
}

bool readFpsSwitch(const std::string& text, SettingChoices& choices) {
    std::int32_t framesPerSecond = 0;
    if (!readFramesPerSecond(text, framesPerSecond)) {
        return false;
    }
    choices.framesPerSecond = framesPerSecond;
    return true;
}

// Every switch, in the order --help lists them. A help text's "\n" goes on under the text.
const SwitchRow kSwitches[] = {
    windowsSwitch("s", nullptr, StartKind::Saver,
                  "the screen saver: every monitor, until any key or mouse input"),
    windowsSwitch("p", "WINDOW", StartKind::Preview,
                  "the preview, drawn inside the host's window WINDOW (also /p:WINDOW)"),
    windowsSwitch("c", "[:WINDOW]", StartKind::Settings,
#ifdef _WIN32
                  "the settings dialog, owned by WINDOW"),
#else
                  "what the settings file says, line by line, as --check-settings"),
#endif
    windowsSwitch("a", nullptr, StartKind::PasswordChange,
                  "the password change of old Windows versions: ends at once"),
    hostSwitch("root", nullptr, StartKind::Preview,
               "draw into XSCREENSAVER_WINDOW's window, or the root window"),
    hostSwitch("window-id", "WINDOW", StartKind::Preview,
               "draw into the X11 window WINDOW, beside --root too (a preview)"),
    hostSwitch("wallpaper", nullptr, StartKind::Wallpaper,
               "the desktop's background on every monitor, behind the windows, until\n"
               "SIGTERM (Wayland and X11)"),
    swaybgSwitch("o", "OUTPUT", true,
                 "swaybg's output, beside --wallpaper or first: the outputs named so are\n"
                 "covered, * for every one (sway starts its swaybg_command so)"),
    swaybgSwitch("i", "IMAGE", false, "swaybg's image, beside --wallpaper: ignored"),
    swaybgSwitch("m", "MODE", false, "swaybg's mode, beside --wallpaper: ignored"),
    swaybgSwitch("c", "COLOUR", false, "swaybg's colour, beside --wallpaper: ignored (elsewhere -c is /c)"),
    onOffSwitch("glow", &SettingChoices::glow, "the glow over the figure", "no glow over the figure"),
    onOffSwitch("mirrors", &SettingChoices::mirrors, "every second wedge mirrored", "no mirrored wedges"),
    settingSwitch("wedges", "N|changing", readWedgesSwitch, "a number of wedges",
                  "changing, or 10, 12, 14, 16, 18, 20, 22 or 24",
                  "a fixed number of wedges (10, 12, ... 24), or changing now and then"),
    settingSwitch("monitors", "CHOICE", readMonitorsSwitch, "a choice of monitors", "each, span or main",
                  "/s and --wallpaper over several monitors: each (a figure on each),\n"
                  "span (one over them all) or main (the main monitor only, the others\n"
                  "black)"),
    settingSwitch("fps", "N", readFpsSwitch, "a number of frames a second", "5 to 144",
                  "frames a second, 5 to 144 (30 unless the settings say otherwise)"),
#ifndef _WIN32
    hostSwitch("check-settings", nullptr, StartKind::Settings,
               "say what the settings file sets, line by line, and every line it\n"
               "ignores and why; ends with status 1 when it ignores one"),
#endif
    answerSwitch("help", 'h', StartKind::Help, "print this help, and end"),
    answerSwitch("version", 'V', StartKind::Version, "print the name and version, and end"),
};

// A switch of the table as written on the line.
struct FoundSwitch {
    const SwitchRow* row = nullptr;
    std::string written;  // the switch without any "=VALUE"
    bool off = false;     // OnOff: written as --no-NAME
    bool hasValue = false;
    std::string value;  // after "="
};

// The switch `argument` names: --NAME or -NAME (one dash, as for the X11 hacks), or -LETTER, each
// with "=VALUE" after it or not. The Windows letters are read by readWindowsSwitch.
FoundSwitch findSwitch(const std::string& argument) {
    FoundSwitch found;
    if (argument.size() < 2 || argument[0] != '-') {
        return found;
    }
    const std::size_t equals = argument.find('=');
    found.written = argument.substr(0, equals);
    if (equals != std::string::npos) {
        found.hasValue = true;
        found.value = argument.substr(equals + 1);
    }
    std::string name = found.written.substr(found.written.rfind("--", 0) == 0 ? 2 : 1);
    if (name.rfind("no-", 0) == 0) {
        found.off = true;
        name.erase(0, 3);
    }
    for (const SwitchRow& row : kSwitches) {
        if (row.kind == SwitchKind::Windows || (found.off && row.kind != SwitchKind::OnOff)) {
            continue;
        }
        const bool byLetter = row.letter != 0 && found.written.size() == 2 && found.written[1] == row.letter;
        if (byLetter || name == row.name) {
            found.row = &row;
            return found;
        }
    }
    return found;
}

const SwitchRow* windowsRow(char letter) {
    for (const SwitchRow& row : kSwitches) {
        if (row.kind == SwitchKind::Windows && row.name[0] == letter) {
            return &row;
        }
    }
    return nullptr;
}

// A Windows switch: "/" or "-", one of the letters s, p, c and a, then nothing or ":" and a value.
struct Switch {
    char letter = 0;
    const SwitchRow* row = nullptr;
    bool hasValue = false;
    std::string value;
};

bool readWindowsSwitch(const std::string& argument, Switch& found) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) {
        return false;
    }
    if (argument.size() > 2 && argument[2] != ':') {
        return false;
    }
    found.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(argument[1])));
    found.row = windowsRow(found.letter);
    if (found.row == nullptr) {
        return false;
    }
    found.hasValue = argument.size() > 2;
    found.value = found.hasValue ? argument.substr(3) : std::string();
    return true;
}

bool startsWithSwitch(const std::vector<std::string>& arguments) {
    return !arguments.empty() && (arguments[0][0] == '/' || arguments[0][0] == '-');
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
        const FoundSwitch found = findSwitch(argument);
        if (found.row == nullptr ||
            (found.row->kind != SwitchKind::OnOff && found.row->kind != SwitchKind::Setting)) {
            taken.rest.push_back(argument);
            continue;
        }
        const SwitchRow& row = *found.row;
        if (row.kind == SwitchKind::OnOff) {
            if (found.hasValue) {
                taken.error = found.written + " takes no value: \"" + argument + "\"";
                return taken;
            }
            taken.choices.*row.onOff = !found.off;
        } else {
            if (!found.hasValue && at + 1 == arguments.size()) {
                taken.error = found.written + " needs " + row.what + ": " + row.values;
                return taken;
            }
            const std::string& text = found.hasValue ? found.value : arguments[++at];
            if (!row.read(text, taken.choices)) {
                taken.error =
                    found.written + ": \"" + text + "\" is not " + row.what + " (" + row.values + ")";
                return taken;
            }
        }
        if (taken.first.empty()) {
            taken.first = found.written;
        }
    }
    return taken;
}

bool isRootSwitch(const std::string& argument) {
    const FoundSwitch found = findSwitch(argument);
    return found.row != nullptr && found.row->kind == SwitchKind::Host &&
           found.row->start == StartKind::Preview && found.row->value == nullptr;
}

bool isWindowIdSwitch(const std::string& argument) {
    const FoundSwitch found = findSwitch(argument);
    return found.row != nullptr && found.row->kind == SwitchKind::Host &&
           found.row->start == StartKind::Preview && found.row->value != nullptr;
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

    const FoundSwitch host = findSwitch(first);
    Switch windowsSwitch;
    if (host.row != nullptr && host.row->kind == SwitchKind::Host) {
        const SwitchRow& row = *host.row;
        if (row.value == nullptr && host.hasValue) {
            return invalid(host.written + " takes no value: \"" + first + "\"");
        }
        mode.kind = row.start;
        if (row.value != nullptr) {
            if (!host.hasValue && arguments.size() < 2) {
                return invalid(host.written + " needs the number of the window to draw into");
            }
            const std::string& number = host.hasValue ? host.value : arguments[used++];
            if (!parseWindowNumber(number, mode.window)) {
                return invalid(host.written + ": " + notAWindow(number));
            }
        } else if (row.start == StartKind::Preview) {
            if (saverWindow != nullptr) {
                mode = daemonWindow(saverWindow);
            } else {
                mode.rootWindow = true;
            }
        }
    } else if (host.row != nullptr && host.row->kind == SwitchKind::PassedOver &&
               host.row->start != StartKind::Program) {
        // Another program's line, as sway writes it for its background program: read below.
        mode.kind = host.row->start;
        used = 0;
    } else if (readWindowsSwitch(first, windowsSwitch)) {
        const std::string name = std::string("/") + windowsSwitch.letter;
        // The window may follow as the next argument; /s takes none.
        const bool takesWindow = windowsSwitch.row->start != StartKind::Saver;
        if (takesWindow && !windowsSwitch.hasValue && arguments.size() > 1) {
            windowsSwitch.hasValue = true;
            windowsSwitch.value = arguments[1];
            used = 2;
        }
        if (!takesWindow && windowsSwitch.hasValue) {
            return invalid("/s takes no window: \"" + first + "\"");
        }
        if (windowsSwitch.row->start == StartKind::Preview && !windowsSwitch.hasValue) {
            return invalid("/p needs the number of the window to draw into");
        }
        if (windowsSwitch.hasValue && !parseWindowNumber(windowsSwitch.value, mode.window)) {
            return invalid(name + ": " + notAWindow(windowsSwitch.value));
        }
        mode.kind = windowsSwitch.row->start;
        if (mode.kind == StartKind::PasswordChange) {
            mode.window = 0;
        }
    } else {
        return invalid("unknown argument \"" + first + "\"");
    }

    // Another program's switches that go with this start are passed over, each with its value.
    while (used < arguments.size()) {
        const FoundSwitch passed = findSwitch(arguments[used]);
        if (passed.row == nullptr || passed.row->kind != SwitchKind::PassedOver ||
            passed.row->beside != mode.kind) {
            break;
        }
        if (!passed.hasValue && used + 1 == arguments.size()) {
            return invalid(passed.written + " needs a value: " + passed.row->value + ", as swaybg takes it");
        }
        if (passed.row->namesOutput) {
            mode.outputs.push_back(passed.hasValue ? passed.value : arguments[used + 1]);
        }
        used += passed.hasValue ? 1 : 2;
    }
    // swaybg's "*" is every output, beside the ones named too.
    if (std::find(mode.outputs.begin(), mode.outputs.end(), "*") != mode.outputs.end()) {
        mode.outputs.clear();
    }

    if (mode.kind != StartKind::Invalid && arguments.size() > used) {
        const std::string& extra = arguments[used];
        if (findSwitch(extra).row == nullptr && !readWindowsSwitch(extra, windowsSwitch) &&
            extra.size() > 1 && extra[0] == '-') {
            return invalid("unknown argument \"" + extra + "\"");
        }
        return invalid("unexpected argument \"" + extra + "\" after \"" + first + "\"");
    }
    return mode;
}

// The answer that a switch anywhere on the line asks for (--help, --version), the first one.
std::optional<StartKind> answerAsked(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const FoundSwitch found = findSwitch(argument);
        if (found.row != nullptr && found.row->kind == SwitchKind::Answer && !found.hasValue) {
            return found.row->start;
        }
    }
    return std::nullopt;
}

}  // namespace

StartMode parseStartMode(const std::vector<std::string>& arguments, const char* saverWindow) {
    // Hosts pass switches; a command line that starts with anything else is not a host's, and
    // the program ignores it as it always has.
    if (!startsWithSwitch(arguments)) {
        return saverWindow != nullptr ? daemonWindow(saverWindow) : StartMode{};
    }
    // Asking for help is what a person does whose line went wrong, so it wins over the rest.
    StartMode mode;
    if (const std::optional<StartKind> answer = answerAsked(arguments)) {
        mode.kind = *answer;
        return mode;
    }
    SettingSwitches taken = takeSettingSwitches(arguments);
    if (!taken.error.empty()) {
        return invalid(taken.error);
    }
    dropRootBesideWindowId(taken.rest);
    // Settings switches alone start the program, or draw into the daemon's window, with them.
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

namespace {

// A switch as the usage and --help write it: "/p WINDOW", "--wedges N|changing", "-h, --help".
std::string shownSwitch(const SwitchRow& row, bool off) {
    std::string shown;
    if (row.kind == SwitchKind::Windows) {
        shown = std::string("/") + row.name;
    } else if (row.kind == SwitchKind::PassedOver) {
        shown = std::string("-") + row.name;
    } else {
        if (row.letter != 0) {
            shown = std::string("-") + row.letter + ", ";
        }
        shown += std::string(off ? "--no-" : "--") + row.name;
    }
    if (row.value != nullptr) {
        shown += row.value[0] == '[' ? row.value : std::string(" ") + row.value;
    }
    return shown;
}

// The usage's forms: the ones that draw, with every setting; the ones that draw nothing; the
// answers.
enum class UsageForm { Draws, DrawsNothing, Answers };

UsageForm formOf(const SwitchRow& row) {
    if (row.kind == SwitchKind::Answer) {
        return UsageForm::Answers;
    }
    if (row.kind == SwitchKind::OnOff || row.kind == SwitchKind::Setting || row.start == StartKind::Saver ||
        row.start == StartKind::Preview || row.start == StartKind::Wallpaper) {
        return UsageForm::Draws;
    }
    return UsageForm::DrawsNothing;
}

constexpr std::size_t kUsageWidth = 100;
const std::string kUsageStart = "usage: prismhollow ";
const std::string kUsageNext = "       prismhollow ";
const std::string kUsageGoesOn(kUsageStart.size(), ' ');

// One form of the usage: its choices of switch in brackets, each setting in its own, the line
// broken before a bracket that would pass kUsageWidth.
std::string usageForm(UsageForm form, const std::string& start) {
    std::vector<std::string> groups;
    std::string choices;
    for (const SwitchRow& row : kSwitches) {
        // swaybg's switches are sway's to give; --help names them.
        if (row.kind == SwitchKind::PassedOver || formOf(row) != form) {
            continue;
        }
        if (row.kind == SwitchKind::OnOff) {
            groups.push_back("[" + shownSwitch(row, false) + " | " + shownSwitch(row, true) + "]");
        } else if (row.kind == SwitchKind::Setting) {
            groups.push_back("[" + shownSwitch(row, false) + "]");
        } else {
            const std::string shown = row.letter != 0 ? std::string("-") + row.letter + " | --" + row.name
                                                      : shownSwitch(row, false);
            choices += (choices.empty() ? "" : " | ") + shown;
        }
    }
    if (!choices.empty()) {
        groups.insert(groups.begin(), "[" + choices + "]");
    }
    std::string text = start;
    std::size_t lineStart = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (index > 0 && text.size() - lineStart + 1 + groups[index].size() > kUsageWidth) {
            text += "\n";
            lineStart = text.size();
            text += kUsageGoesOn;
        } else if (index > 0) {
            text += " ";
        }
        text += groups[index];
    }
    return text;
}

std::string usageText() {
    return usageForm(UsageForm::Draws, kUsageStart) + "\n" + usageForm(UsageForm::DrawsNothing, kUsageNext) +
           "\n" + usageForm(UsageForm::Answers, kUsageNext);
}

// One line for each switch, the switch and then what it does, the GNU way.
std::string switchLines() {
    std::size_t widest = 0;
    for (const SwitchRow& row : kSwitches) {
        widest = std::max(widest, shownSwitch(row, row.kind == SwitchKind::OnOff).size());
    }
    const std::string under(2 + widest + 2, ' ');
    std::string lines;
    const auto add = [&](const std::string& shown, const std::string& help) {
        lines += "  " + shown + std::string(widest + 2 - shown.size(), ' ');
        for (const char character : help) {
            lines += character;
            if (character == '\n') {
                lines += under;
            }
        }
        lines += "\n";
    };
    for (const SwitchRow& row : kSwitches) {
        add(shownSwitch(row, false), row.help);
        if (row.kind == SwitchKind::OnOff) {
            add(shownSwitch(row, true), row.offHelp);
        }
    }
    return lines;
}

// Said after the switches.
constexpr const char* kAbout =
    "Without arguments, the kaleidoscope full screen, steered from the keyboard until Escape.\n"
    "A WINDOW is a number, decimal or hexadecimal after 0x; Windows' switches take / or -.\n"
    "A switch with a value takes it after \"=\" too (--wedges=24); one dash does as well as two.\n";

constexpr const char* kStoredSettings =
    "\n"
    "Every saver form reads the stored settings first: on Windows what /c stored, elsewhere\n"
    "$XDG_CONFIG_HOME/prismhollow/prismhollow.conf (~/.config/...), lines like \"wedges = 24\"\n"
    "with the keys glow, mirrors (on or off), wedges (changing or N), monitors (CHOICE) and\n"
    "fps (N), the values in any case.\n"
    "The switches beside a saver form win over them.";

}  // namespace

const char* startModeUsage() {
    static const std::string usage = usageText();
    return usage.c_str();
}

const char* startModeHelp() {
    static const std::string help = usageText() + "\n\n" + kAbout + "\n" + switchLines() + kStoredSettings;
    return help.c_str();
}

const char* versionText() {
    return "prismhollow " PRISM_VERSION;
}
