// A window on Windows is one drawable, however many monitors it covers: every part of it is drawn
// where it lies, and copied within it; it is seen while it and its parents are shown. Why a window
// could not be made is the system's last error.
#include "app/platform/platform.h"

GlArea drawIntoWindowArea(HDC, const GlArea& area) {
    return area;
}

BOOL copyBetweenWindowDrawables(HDC, const GlArea&, const GlArea&) {
    return FALSE;
}

void chooseBackgroundOutputs(const std::vector<std::string>&) {}

std::string windowFailureCause() {
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) {
        return "";
    }
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        error, 0, text, sizeof text, nullptr);
    std::string cause(text, length);
    // The system's text ends its sentence with a line break.
    while (!cause.empty() && (cause.back() == '\n' || cause.back() == '\r' || cause.back() == '.')) {
        cause.pop_back();
    }
    return cause.empty() ? "error " + std::to_string(error) : cause;
}

// A child window is hidden with its parent, and a window in a minimised one shows nothing. Windows
// sends a child no message when another program hides or minimises its parent (a settings
// dialog's preview), so this is asked before each frame.
BOOL windowAreaSeen(HDC deviceContext, const GlArea&) {
    HWND window = WindowFromDC(deviceContext);
    return window != nullptr && IsWindowVisible(window) != FALSE &&
                   IsIconic(GetAncestor(window, GA_ROOT)) == FALSE
               ? TRUE
               : FALSE;
}
