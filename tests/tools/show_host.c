/* Hides, shows, minimises or restores the tests' stand-in settings dialog (preview_host) from
 * outside, as its user or the system would: "show_host hide|show|minimise|restore". Ends with 0
 * once the dialog is in that state, 1 when there is no dialog, 2 for a word it does not know, and
 * 3 when the dialog did not take the state. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

struct HostCommand {
    const char* word;
    int command;
    BOOL visible;
    BOOL minimised;
};

static const struct HostCommand kCommands[] = {
    {"hide", SW_HIDE, FALSE, FALSE},
    {"show", SW_SHOW, TRUE, FALSE},
    {"minimise", SW_MINIMIZE, TRUE, TRUE},
    {"restore", SW_RESTORE, TRUE, FALSE},
};

int main(int argc, char** argv) {
    const struct HostCommand* chosen = NULL;
    for (size_t i = 0; argc == 2 && i < sizeof kCommands / sizeof kCommands[0]; ++i) {
        if (strcmp(argv[1], kCommands[i].word) == 0) {
            chosen = &kCommands[i];
        }
    }
    if (chosen == NULL) {
        fprintf(stderr, "usage: show_host hide|show|minimise|restore\n");
        return 2;
    }
    HWND host = FindWindowA("PreviewHost", "Preview host");
    if (host == NULL) {
        fprintf(stderr, "show_host: no preview host\n");
        return 1;
    }
    /* The dialog's own thread carries the command out before ShowWindow returns here. */
    ShowWindow(host, chosen->command);
    const BOOL visible = IsWindowVisible(host) ? TRUE : FALSE;
    const BOOL minimised = IsIconic(host) ? TRUE : FALSE;
    if (visible != chosen->visible || minimised != chosen->minimised) {
        fprintf(stderr, "show_host: after %s the dialog is %s and %s\n", chosen->word,
                visible ? "shown" : "hidden", minimised ? "minimised" : "not minimised");
        return 3;
    }
    return 0;
}
