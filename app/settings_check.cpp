// The settings outside Windows are the settings file, which every saver form reads, and the
// switches beside the saver's command line, which win over it. The host's "Settings" (/c), like
// --check-settings, says what the file sets and what it ignores, on standard output: the saver
// itself says that only on standard error, which under a daemon goes to a log nobody reads.
#include "app/settings_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings_dialog.h"
#include "app/settings_file.h"

namespace {

// "glow = off  (line 3)" or "(the default)", for each setting the file can hold.
struct InEffect {
    const char* key;
    std::string value;
};

std::string whereFrom(const std::vector<SettingsLine>& lines, const char* key) {
    std::size_t number = 0;
    for (const SettingsLine& line : lines) {
        if (!line.ignored && line.key == key) {
            number = line.number;
        }
    }
    return number == 0 ? "the default" : "line " + std::to_string(number);
}

}  // namespace

int checkSettingsFile(const std::string& path, std::string& report) {
    std::vector<SettingsLine> lines;
    RunSettings settings;
    struct stat status {};
    if (path.empty()) {
        report = "No settings file: neither XDG_CONFIG_HOME nor HOME names a directory to hold one.\n";
    } else if (stat(path.c_str(), &status) != 0 && errno == ENOENT) {
        report = "There is no settings file " + path + "\n";
    } else {
        report = "The settings file " + path + ":\n";
        settings = withChoices(settings, readSettingsLines(path, lines));
    }
    bool anyIgnored = false;
    for (const SettingsLine& line : lines) {
        report += line.said + "\n";
        anyIgnored = anyIgnored || line.ignored;
    }
    const InEffect inEffect[] = {
        {"glow", settings.scene.glow ? "on" : "off"},      {"mirrors", settings.scene.mirrors ? "on" : "off"},
        {"wedges", wedgesWord(settings.scene.wedges)},     {"monitors", monitorChoiceWord(settings.monitors)},
        {"fps", std::to_string(settings.framesPerSecond)},
    };
    report += "Every saver form starts with these, unless a switch beside it says otherwise:\n";
    for (const InEffect& setting : inEffect) {
        std::string line = std::string("  ") + setting.key + " = " + setting.value;
        line.resize(22, ' ');
        report += line + "(" + whereFrom(lines, setting.key) + ")\n";
    }
    report +=
        "A line is \"key = value\": glow and mirrors on or off, wedges changing or 10, 12, ... 24,\n"
        "monitors each, span or main, fps 5 to 144; values in any case, \"#\" starts a comment. The\n"
        "monitors setting counts for \"prismhollow /s\": X11 daemons start a saver for each monitor\n"
        "themselves.\n";
    return anyIgnored ? 1 : 0;
}

int runSettingsDialog(HWND) {
    std::string report;
    const int status =
        checkSettingsFile(settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), report);
    std::fputs(report.c_str(), stdout);
    return status;
}
