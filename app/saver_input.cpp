// The input that ends the saver proper.
#include "app/saver_input.h"

#include <cstdlib>

bool endsSaver(const GlWindow& glWindow, UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
        return true;
    case WM_MOUSEMOVE: {
        // The pointer's position now, not the message's: a window's first mouse messages report
        // where the pointer already was.
        POINT now{};
        if (GetCursorPos(&now) == FALSE) {
            return false;
        }
        return std::abs(now.x - glWindow.run.cursorStart.x) > kSaverPointerSlack ||
               std::abs(now.y - glWindow.run.cursorStart.y) > kSaverPointerSlack;
    }
    default:
        return false;
    }
}
