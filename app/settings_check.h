// Checking the settings file, as /c and --check-settings do outside Windows: what it sets, line by
// line, every line it ignores and why, and what every saver form starts with after it.
#pragma once

#include <string>

// The report on the file at `path` (empty when no place for one is known); the status is 1 when
// the file, or a line of it, was ignored, else 0.
int checkSettingsFile(const std::string& path, std::string& report);
