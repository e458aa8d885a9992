// What the host's "Settings" button opens (/c): on Windows a dialog that stores the screen saver's
// settings; elsewhere, where the settings are switches on the command line, a box that names them.
#pragma once

#include "app/platform/win32_api.h"

// Modal, owned by `owner` (null for none); returns the program's exit status once it is closed.
int runSettingsDialog(HWND owner);
