// Reading the settings file line by line. The file is read whole up to a bound, and only when it
// is a plain file: a directory, a pipe or a device in its place counts as no file, and a file
// holding NUL bytes is no text to read.
#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Far more than every setting with comments; what lies beyond is left out.
constexpr std::size_t kMostBytes = std::size_t{64} * 1024;
constexpr std::size_t kLongestLine = 200;
// Lines left out that are each said; a file of nothing but such lines is said in a few.
constexpr std::size_t kMostLinesSaid = 10;

// The file's first kMostBytes + 1 bytes, so that a longer file shows as one; false with `why`
// set when it cannot be read, `why` empty when it does not exist.
bool readBounded(const std::string& path, std::string& text, std::string& why) {
    // Non-blocking, so that opening a pipe put in the file's place does not wait for a writer.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool readOk = false;
    if (fstat(file, &status) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? "a directory, not a file" : "not a plain file";
    } else {
        char buffer[4096];
        readOk = true;
        while (text.size() <= kMostBytes) {
            const ssize_t count = read(file, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                why = std::strerror(errno);
                readOk = false;
                break;
            }
            if (count == 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(file);
    return readOk;
}

std::string trimmed(const std::string& text) {
    const char* const blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A part of the file as it can be shown in a message: anything unprintable as "?".
std::string shown(const std::string& text) {
    std::string printable = text;
    for (char& character : printable) {
        const unsigned char byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) {
            character = '?';
        }
    }
    return "\"" + printable + "\"";
}

std::string lowered(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

bool readOnOff(const std::string& text, bool& value) {
    if (text != "on" && text != "off") {
        return false;
    }
    value = text == "on";
    return true;
}

// One "key = value" that is no comment or blank line into `choices`, with `key` and `value` as
// read; false with `why` set when it says nothing the settings have. Values count in any case.
bool readSetting(const std::string& line, SettingChoices& choices, std::string& key, std::string& value,
                 std::string& why) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        why = "no \"=\" in " + shown(line);
        return false;
    }
    key = trimmed(line.substr(0, equals));
    const std::string written = trimmed(line.substr(equals + 1));
    value = lowered(written);
    bool onOff = false;
    std::int32_t wedges = kChangingWedges;
    MonitorChoice monitors = MonitorChoice::Each;
    if (key == "glow" || key == "mirrors") {
        if (!readOnOff(value, onOff)) {
            why = shown(written) + " is not a value of " + key + " (on or off)";
            return false;
        }
        (key == "glow" ? choices.glow : choices.mirrors) = onOff;
    } else if (key == "wedges") {
        if (!readWedgesValue(value, wedges)) {
            why =
                shown(written) + " is not a value of wedges (changing, or 10, 12, 14, 16, 18, 20, 22 or 24)";
            return false;
        }
        choices.wedges = wedges;
    } else if (key == "fps") {
        std::int32_t framesPerSecond = kDefaultFramesPerSecond;
        if (!readFramesPerSecond(value, framesPerSecond)) {
            why = shown(written) + " is not a value of fps (a whole number from 5 to 144)";
            return false;
        }
        choices.framesPerSecond = framesPerSecond;
    } else if (key == "monitors") {
        if (!readMonitorChoice(value, monitors)) {
            why = shown(written) + " is not a value of monitors (each, span or main)";
            return false;
        }
        choices.monitors = monitors;
    } else {
        why = "unknown setting " + shown(key);
        return false;
    }
    return true;
}

}  // namespace

std::string settingsFilePath(const char* configHome, const char* home) {
    const char* const leaf = "/prismhollow/prismhollow.conf";
    // A relative XDG_CONFIG_HOME is to be ignored, as is one that is empty.
    if (configHome != nullptr && configHome[0] == '/') {
        return configHome + std::string(leaf);
    }
    if (home != nullptr && home[0] == '/') {
        return home + std::string("/.config") + leaf;
    }
    return "";
}

SettingChoices readSettingsText(std::string text, const std::string& path, std::vector<SettingsLine>& lines) {
    SettingChoices choices;
    const auto ignore = [&lines](std::string said) {
        lines.push_back(SettingsLine{0, "", true, std::move(said)});
    };
    if (text.find('\0') != std::string::npos) {
        ignore(path + ": not a text file; the defaults are used");
        return choices;
    }
    if (text.size() > kMostBytes) {
        text.resize(kMostBytes);
        ignore(path + ": longer than " + std::to_string(kMostBytes / 1024) + " KiB; only its start is read");
    }
    std::size_t start = 0;
    std::size_t linesLeftOut = 0;
    for (std::size_t number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        const std::string line = trimmed(raw.substr(0, raw.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        std::string key;
        std::string value;
        std::string why;
        if (raw.size() > kLongestLine) {
            why = "longer than " + std::to_string(kLongestLine) + " characters";
        } else if (readSetting(line, choices, key, value, why)) {
            std::string said = where;
            said += key;
            said += " = ";
            said += value;
            lines.push_back(SettingsLine{number, key, false, said});
            continue;
        }
        if (++linesLeftOut <= kMostLinesSaid) {
            lines.push_back(SettingsLine{number, "", true, where + why + "; ignored"});
        }
    }
    if (linesLeftOut > kMostLinesSaid) {
        ignore(path + ": " + std::to_string(linesLeftOut - kMostLinesSaid) + " more lines ignored");
    }
    return choices;
}

SettingChoices readSettingsLines(const std::string& path, std::vector<SettingsLine>& lines) {
    std::string text;
    std::string why;
    if (!readBounded(path, text, why)) {
        if (!why.empty()) {
            lines.push_back(
                SettingsLine{0, "", true, path + ": cannot be read (" + why + "); the defaults are used"});
        }
        return SettingChoices{};
    }
    return readSettingsText(std::move(text), path, lines);
}

SettingChoices readSettingsFile(const std::string& path, std::vector<std::string>& ignored) {
    std::vector<SettingsLine> lines;
    const SettingChoices choices = readSettingsLines(path, lines);
    for (SettingsLine& line : lines) {
        if (line.ignored) {
            ignored.push_back(std::move(line.said));
        }
    }
    return choices;
}

RunSettings readUserSettingsFile() {
    const std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) {
        return RunSettings{};
    }
    std::vector<std::string> ignored;
    const SettingChoices choices = readSettingsFile(path, ignored);
    for (const std::string& message : ignored) {
        std::fprintf(stderr, "prismhollow: %s\n", message.c_str());
    }
    return withChoices(RunSettings{}, choices);
}
