// The saver's settings file on Linux: $XDG_CONFIG_HOME/prismhollow/prismhollow.conf, lines of
// "key = value" and "#" comments, with the keys glow and mirrors (on or off), wedges (changing,
// or 10, 12, ..., 24), monitors (each, span or main) and fps (5 to 144). Whatever the file holds, the saver
// starts: what cannot be read is left out and said, and its settings keep their defaults.
#pragma once

#include <string>
#include <vector>

#include "app/run_settings.h"

// The file's path for the user whose environment holds these values (either may be null): below
// XDG_CONFIG_HOME when that is an absolute path, else below HOME's .config; empty when neither
// names a place.
std::string settingsFilePath(const char* configHome, const char* home);

// What the file at `path` chooses. Each line left out adds one message to `ignored`, naming the
// file and the line; a file that is missing says nothing, one that cannot be read says so once.
SettingChoices readSettingsFile(const std::string& path, std::vector<std::string>& ignored);

// The settings file of this process's user, read: its choices over the defaults, with every
// message said on standard error.
RunSettings readUserSettingsFile();
