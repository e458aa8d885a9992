// What the host's "Settings" button opens (/c): on Windows a dialog that stores the screen saver's
// settings; elsewhere, where the settings are a file, that file checked on standard output.
#pragma once

#include "app/platform/win32_api.h"

// Modal, owned by `owner` (null for none); returns the program's exit status once it is closed (or,
// for the file's check, 1 when the file holds a line it ignores).
int runSettingsDialog(HWND owner);
