// The settings outside Windows are the settings file, which every saver form reads, and the
// switches beside the saver's command line, which win over it; /c says so, with this user's path.
#include <cstdlib>
#include <string>

#include "app/settings_dialog.h"
#include "app/settings_file.h"
#include "app/window_pass.h"

int runSettingsDialog(HWND owner) {
    std::string path = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) {
        path = "$XDG_CONFIG_HOME/prismhollow/prismhollow.conf (neither it nor HOME is set)";
    }
    const std::string text =
        "Prismhollow reads its settings from the file\n\n" + path +
        "\n\nwhenever it runs as a screen saver (sway, MATE, xscreensaver and the rest). Write one "
        "setting a line:\n\n"
        "glow = on            (or off)\n"
        "mirrors = on         (or off)\n"
        "wedges = changing    (or 10, 12, ... 24)\n"
        "monitors = each      (span: one figure over all monitors; main: the main monitor only)\n\n"
        "Switches beside the saver's command line win over the file: --no-glow, --no-mirrors, "
        "--wedges N and --monitors each|span|main. xscreensaver's settings dialog passes them for "
        "you. The monitors setting counts for \"prismhollow /s\"; xscreensaver and other X11 "
        "daemons start one saver for each monitor themselves, so there it changes nothing.";
    MessageBoxA(owner, text.c_str(), kWindowCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}
