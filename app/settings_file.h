// The saver's settings file on Linux: $XDG_CONFIG_HOME/prismhollow/prismhollow.conf, lines of
// "key = value" and "#" comments, with the keys glow and mirrors (on or off), wedges (changing,
// or 10, 12, ..., 24), monitors (each, span or main) and fps (5 to 144), values in any case.
// Whatever the file holds, the saver starts: what cannot be read is left out and said, and its
// settings keep their defaults.
#pragma once

#include <string>
#include <vector>

#include "app/run_settings.h"

// The file's path for the user whose environment holds these values (either may be null): below
// XDG_CONFIG_HOME when that is an absolute path, else below HOME's .config; empty when neither
// names a place.
std::string settingsFilePath(const char* configHome, const char* home);

// What the file says, line by line, in the file's order: a setting it takes, or a line (or the
// whole file) left out.
struct SettingsLine {
    std::size_t number = 0;  // from 1; 0 for the whole file
    std::string key;         // taken: the setting, "glow"; empty for what is left out
    bool ignored = false;
    // Naming the file and the line: "PATH:3: glow = off", or "PATH:4: why; ignored".
    std::string said;
};

// What `text`, read from the file at `path`, chooses; every line that says something adds one
// entry to `lines`.
SettingChoices readSettingsText(std::string text, const std::string& path, std::vector<SettingsLine>& lines);

// The same of the file at `path` itself. A file that is missing says nothing, one that cannot be
// read says so once.
SettingChoices readSettingsLines(const std::string& path, std::vector<SettingsLine>& lines);

// What the file at `path` chooses. Each line left out adds one message to `ignored`, naming the
// file and the line; a file that is missing says nothing, one that cannot be read says so once.
SettingChoices readSettingsFile(const std::string& path, std::vector<std::string>& ignored);

// The settings file of this process's user, read: its choices over the defaults, with every
// message said on standard error.
RunSettings readUserSettingsFile();
