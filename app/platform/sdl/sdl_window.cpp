// Window classes and windows over SDL: creation with its WM_CREATE and WM_SIZE, showing,
// destruction, per-window user data, default message handling, the desktop and the cursor.
#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/sdl/sdl_internal.h"

namespace {

struct WindowClass {
    WNDPROC procedure;
    UINT style;
};

// Class names compare without regard to case, as on Windows.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, WindowClass, CaseInsensitiveLess> windowClasses;
std::vector<std::unique_ptr<PlatformWindow>> windows;
PlatformWindow desktopWindow;
int cursorCounter = 0;

constexpr DWORD kThickFrame = 0x00040000;

PlatformWindow* findWindow(HWND window) {
    for (const auto& owned : windows) {
        if (owned.get() == window) {
            return owned.get();
        }
    }
    return nullptr;
}

void destroySdlWindow(PlatformWindow* window) {
    if (window->sdlWindow != nullptr) {
        SDL_DestroyWindow(window->sdlWindow);
        window->sdlWindow = nullptr;
        window->sdlWindowId = 0;
    }
}

// The screen saver and monitor power-down are held off exactly while a window exists.
void updateScreenSaver() {
    if (!sdlplatform::videoStarted()) {
        return;
    }
    if (windows.empty()) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace

namespace sdlplatform {

bool realiseWindow(PlatformWindow* window) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((window->style & WS_POPUP) != 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((window->style & kThickFrame) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if ((window->exStyle & WS_EX_TOPMOST) != 0) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    SDL_Window* created =
        SDL_CreateWindow(window->title.c_str(), window->x, window->y, std::max(window->clientWidth, 1),
                         std::max(window->clientHeight, 1), flags);
    if (created == nullptr) {
        return false;
    }
    destroySdlWindow(window);
    window->sdlWindow = created;
    window->sdlWindowId = SDL_GetWindowID(created);
    return true;
}

PlatformWindow* windowFromSdlId(Uint32 id) {
    for (const auto& owned : windows) {
        if (owned->sdlWindowId == id && id != 0) {
            return owned.get();
        }
    }
    return nullptr;
}

PlatformWindow* newestWindow() {
    return windows.empty() ? nullptr : windows.back().get();
}

bool isLiveWindow(HWND window) {
    return findWindow(window) != nullptr;
}

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformWindow* target = findWindow(window);
    if (target == nullptr || target->procedure == nullptr) {
        return 0;
    }
    return target->procedure(window, message, wParam, lParam);
}

void applyCursorVisibility() {
    if (videoStarted()) {
        SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
}

void resetWindowsForTesting() {
    while (!windows.empty()) {
        DestroyWindow(windows.back().get());
    }
    windowClasses.clear();
    cursorCounter = 0;
    applyCursorVisibility();
}

}  // namespace sdlplatform

WORD RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (sdlplatform::consumeFault(PlatformCall::RegisterClass) || windowClass == nullptr ||
        windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    auto [entry, inserted] = windowClasses.emplace(windowClass->lpszClassName,
                                                   WindowClass{windowClass->lpfnWndProc, windowClass->style});
    if (!inserted) {
        return 0;
    }
    return static_cast<WORD>(0xC000 + windowClasses.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (className == nullptr) {
        return FALSE;
    }
    return windowClasses.erase(className) > 0 ? TRUE : FALSE;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR cursorName) {
    // Only the standard arrow exists; it is SDL's default cursor.
    static PlatformCursor* const kArrow = reinterpret_cast<PlatformCursor*>(&cursorCounter);
    return cursorName == IDC_ARROW ? kArrow : nullptr;
}

HWND GetDesktopWindow() {
    return &desktopWindow;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, 0, 0};
    if (window == &desktopWindow) {
        SDL_Rect bounds;
        if (!sdlplatform::ensureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0) {
            return FALSE;
        }
        *rect = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        return TRUE;
    }
    PlatformWindow* found = findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    int x = found->x;
    int y = found->y;
    if (found->sdlWindow != nullptr) {
        SDL_GetWindowPosition(found->sdlWindow, &x, &y);
    }
    *rect = RECT{x, y, x + found->clientWidth, y + found->clientHeight};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    PlatformWindow* found = findWindow(window);
    if (found == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, found->clientWidth, found->clientHeight};
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) {
    // The window manager draws any frame outside the SDL window, so the window's outer
    // rectangle is its client rectangle.
    return rect != nullptr ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU menu, HINSTANCE instance, LPVOID createParam) {
    if (className == nullptr) {
        return nullptr;
    }
    auto windowClass = windowClasses.find(className);
    if (windowClass == windowClasses.end() || sdlplatform::consumeFault(PlatformCall::CreateWindow) ||
        !sdlplatform::ensureVideo()) {
        return nullptr;
    }

    auto owned = std::make_unique<PlatformWindow>();
    PlatformWindow* window = owned.get();
    window->procedure = windowClass->second.procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->title = windowName != nullptr ? windowName : "";
    window->x = x;
    window->y = y;
    window->clientWidth = std::max(width, 0);
    window->clientHeight = std::max(height, 0);
    if (!sdlplatform::realiseWindow(window)) {
        return nullptr;
    }
    windows.push_back(std::move(owned));
    updateScreenSaver();
    sdlplatform::applyCursorVisibility();

    CREATESTRUCTA creation{
        createParam, instance,  menu,   nullptr, height, width, y, x, static_cast<LONG>(style),
        windowName,  className, exStyle};
    if (sdlplatform::sendToWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    sdlplatform::sendToWindow(window, WM_SIZE, SIZE_RESTORED,
                              MAKELPARAM(window->clientWidth, window->clientHeight));
    return window;
}

BOOL ShowWindow(HWND window, int showCommand) {
    PlatformWindow* found = findWindow(window);
    if (found == nullptr || found->sdlWindow == nullptr) {
        return FALSE;
    }
    const bool wasVisible = (SDL_GetWindowFlags(found->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(found->sdlWindow);
        return wasVisible ? TRUE : FALSE;
    }
    SDL_ShowWindow(found->sdlWindow);
    SDL_RaiseWindow(found->sdlWindow);
    sdlplatform::sendToWindow(window, WM_SIZE, SIZE_RESTORED,
                              MAKELPARAM(found->clientWidth, found->clientHeight));
    return wasVisible ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window) {
    PlatformWindow* found = findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    sdlplatform::sendToWindow(window, WM_DESTROY, 0, 0);
    sdlplatform::forgetContextsOf(found);
    sdlplatform::releaseDeviceContext(found);
    destroySdlWindow(found);
    sdlplatform::discardMessagesFor(window);
    windows.erase(std::find_if(windows.begin(), windows.end(),
                               [found](const auto& owned) { return owned.get() == found; }));
    updateScreenSaver();
    return TRUE;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    PlatformWindow* found = findWindow(window);
    return found != nullptr && index == GWLP_USERDATA ? found->userData : 0;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    PlatformWindow* found = findWindow(window);
    if (found == nullptr || index != GWLP_USERDATA) {
        return 0;
    }
    const LONG_PTR previous = found->userData;
    found->userData = value;
    return previous;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kF4 = 0x73;
    constexpr LPARAM kAltDown = LPARAM{1} << 29;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == kF4 && (lParam & kAltDown) != 0) {
            return sdlplatform::sendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            return sdlplatform::sendToWindow(window, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

int ShowCursor(BOOL show) {
    cursorCounter += show ? 1 : -1;
    sdlplatform::applyCursorVisibility();
    return cursorCounter;
}

LONG ChangeDisplaySettingsA(void*, DWORD) {
    // The display mode is never changed, so there is nothing to restore.
    return DISP_CHANGE_SUCCESSFUL;
}

int liveWindowCount() {
    return static_cast<int>(windows.size());
}

int registeredClassCount() {
    return static_cast<int>(windowClasses.size());
}

int cursorDisplayCount() {
    return cursorCounter;
}

bool screenSaverInhibited() {
    return sdlplatform::videoStarted() && SDL_IsScreenSaverEnabled() == SDL_FALSE;
}
