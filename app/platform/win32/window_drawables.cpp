// A window on Windows is one drawable, however many monitors it covers: every part of it is drawn
// where it lies, and copied within it; it is seen while it and its parents are shown.
#include "app/platform/platform.h"

GlArea drawIntoWindowArea(HDC, const GlArea& area) {
    return area;
}

BOOL copyBetweenWindowDrawables(HDC, const GlArea&, const GlArea&) {
    return FALSE;
}

// A child window is hidden with its parent, and a window in a minimised one shows nothing.
BOOL windowAreaSeen(HDC deviceContext, const GlArea&) {
    HWND window = WindowFromDC(deviceContext);
    return window != nullptr && IsWindowVisible(window) != FALSE &&
                   IsIconic(GetAncestor(window, GA_ROOT)) == FALSE
               ? TRUE
               : FALSE;
}
