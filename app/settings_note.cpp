// The settings on X11 are the command line's switches, which the daemon's own settings dialog
// passes; /c only says so.
#include "app/settings_dialog.h"
#include "app/window_pass.h"

int runSettingsDialog(HWND owner) {
    MessageBoxA(owner,
                "Prismhollow's settings on X11 are its switches: --no-glow, --no-mirrors and "
                "--wedges N (10, 12, ... 24). The screen-saver daemon's settings dialog offers them.",
                kWindowCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}
