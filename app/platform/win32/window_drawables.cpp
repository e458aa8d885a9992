// A window on Windows is one drawable, however many monitors it covers: every part of it is drawn
// where it lies, and copied within it.
#include "app/platform/platform.h"

GlArea drawIntoWindowArea(HDC, const GlArea& area) {
    return area;
}

BOOL copyBetweenWindowDrawables(HDC, const GlArea&, const GlArea&) {
    return FALSE;
}
