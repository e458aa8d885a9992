// Window classes and windows over SDL: creation with its WM_CREATE and WM_SIZE, showing,
// moving, destruction, per-window user data, default message handling, the desktop, the cursor,
// and child windows drawn straight into another program's window. What a window is in the display
// server is the display system's (display_system.h).
#include <algorithm>
#include <memory>
#include <string>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::displaySystem;
using sdlplatform::state;

bool isChild(const PlatformWindow& window) {
    return (window.style & WS_CHILD) != 0;
}

// On Windows the system asks the foreground window (WM_SYSCOMMAND) when its idle time runs out,
// and the window may refuse. Here idle time belongs to another program (the session's screen
// saver, the compositor, the display's power management), which asks nobody: the window is asked
// in advance, as it is shown. SDL holds the screen saver and the display's power saving off with
// one switch, so only a window that refuses both holds them off; a child window in a host's is
// never asked, as on Windows, where a child is never the foreground window.
bool refusesIdle(PlatformWindow* window) {
    if (isChild(*window)) {
        return false;
    }
    constexpr LPARAM kDisplayOff = 2;
    const std::size_t systemCommandsBefore = state.systemCommands.size();
    sdlplatform::sendToWindow(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    sdlplatform::sendToWindow(window, WM_SYSCOMMAND, SC_MONITORPOWER, kDisplayOff);
    const bool refused = state.systemCommands.size() == systemCommandsBefore;
    // The layer's own questions, not commands the window left to the system.
    state.systemCommands.resize(systemCommandsBefore);
    return refused;
}

}  // namespace

void SdlWindowRelease::operator()(SDL_Window* window) const {
    sdlplatform::displaySystem().destroySurface(window);
}

namespace sdlplatform {

bool realiseWindow(PlatformWindow* window) {
    // A child has its host's window, which keeps the visual it was made with, or the surfaces its
    // display system made for it on the desktop's background.
    if (isChild(*window)) {
        return isRealised(*window);
    }
    return displaySystem().makeSurfaces(window);
}

SDL_Window* glSurfaceOf(const PlatformWindow& window) {
    return isChild(window) ? window.sdlWindow.get() : displaySystem().glSurface(window);
}

bool isRealised(const PlatformWindow& window) {
    return glSurfaceOf(window) != nullptr || displaySystem().ownsSurfaces(window);
}

PlatformWindow* findWindow(HWND window) {
    for (const auto& owned : state.windows) {
        if (owned.get() == window) {
            return owned.get();
        }
    }
    return nullptr;
}

PlatformWindow* windowOfDeviceContext(HDC deviceContext) {
    for (const auto& owned : state.windows) {
        if (&owned->deviceContext == deviceContext) {
            return owned.get();
        }
    }
    return nullptr;
}

PlatformWindow* windowFromSdlId(Uint32 id) {
    if (id == 0) {
        return nullptr;
    }
    for (const auto& owned : state.windows) {
        if (owned->sdlWindowId == id || displaySystem().showsSurface(*owned, id)) {
            return owned.get();
        }
    }
    return nullptr;
}

PlatformWindow* newestWindow() {
    return state.windows.empty() ? nullptr : state.windows.back().get();
}

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformWindow* target = findWindow(window);
    if (target == nullptr || target->procedure == nullptr) {
        return 0;
    }
    return target->procedure(window, message, wParam, lParam);
}

void applyWindowPresence() {
    if (!videoStarted()) {
        return;
    }
    SDL_ShowCursor(state.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    const bool holdOff = std::any_of(state.windows.begin(), state.windows.end(),
                                     [](const auto& owned) { return owned->refusesIdle; });
    if (holdOff) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace sdlplatform

WORD RegisterClassExA(const WNDCLASSEXA* windowClass) {
    sdlplatform::runTestActions(PlatformCall::RegisterClass);
    if (sdlplatform::consumeFault(PlatformCall::RegisterClass) || windowClass == nullptr ||
        windowClass->cbSize != sizeof(WNDCLASSEXA) || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    auto [entry, inserted] = state.windowClasses.emplace(
        windowClass->lpszClassName, sdlplatform::WindowClass{windowClass->lpfnWndProc, windowClass->style});
    if (!inserted) {
        return 0;
    }
    return static_cast<WORD>(0xC000 + state.windowClasses.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (className == nullptr) {
        return FALSE;
    }
    return state.windowClasses.erase(className) > 0 ? TRUE : FALSE;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR cursorName) {
    // Only the standard arrow exists; it is SDL's default cursor.
    return cursorName == IDC_ARROW ? &sdlplatform::arrowCursor : nullptr;
}

HWND GetDesktopWindow() {
    return &sdlplatform::desktopWindow;
}

HWND GetShellWindow() {
    return sdlplatform::openDesktopBackground() ? sdlplatform::desktopBackground() : nullptr;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, 0, 0};
    if (sdlplatform::consumeFault(PlatformCall::GetWindowRect)) {
        return FALSE;
    }
    if (window == &sdlplatform::desktopWindow) {
        if (!sdlplatform::ensureVideo()) {
            return FALSE;
        }
        const std::vector<sdlplatform::Monitor> monitors = sdlplatform::currentMonitors();
        if (monitors.empty()) {
            state.windowFailure = "the display reports no monitor";
            return FALSE;
        }
        *rect = monitors.front().bounds;
        return TRUE;
    }
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    const POINT position = isChild(*found) ? POINT{found->x, found->y} : displaySystem().position(*found);
    *rect = RECT{position.x, position.y, position.x + found->clientWidth, position.y + found->clientHeight};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (rect == nullptr) {
        return FALSE;
    }
    if (found == nullptr) {
        return displaySystem().hostClientRect(window, rect) ? TRUE : FALSE;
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
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam) {
    sdlplatform::runTestActions(PlatformCall::CreateWindow);
    state.windowFailure.clear();
    if (className == nullptr) {
        return nullptr;
    }
    auto windowClass = state.windowClasses.find(className);
    if (windowClass == state.windowClasses.end() || sdlplatform::consumeFault(PlatformCall::CreateWindow) ||
        !sdlplatform::ensureVideo()) {
        return nullptr;
    }
    // A child window is drawn straight into its parent, which only another program's window can be.
    const bool child = (style & WS_CHILD) != 0;
    if (child && (sdlplatform::findWindow(parent) != nullptr || !displaySystem().isHostWindow(parent))) {
        return nullptr;
    }

    // The SDL window waits for the pixel format: a display system may fix a window's visual when it
    // is made.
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
    window->deviceContext.window = window;
    if (child && !displaySystem().adoptHost(window, parent)) {
        return nullptr;
    }
    state.windows.push_back(std::move(owned));
    sdlplatform::applyWindowPresence();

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
    sdlplatform::runTestActions(PlatformCall::ShowWindow);
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    if (!sdlplatform::isRealised(*found)) {
        if (showCommand == SW_HIDE) {
            return FALSE;
        }
        // Shown without a pixel format: the window gets SDL's default one.
        SDL_GL_ResetAttributes();
        if (!sdlplatform::realiseWindow(found)) {
            return FALSE;
        }
    }
    const bool wasVisible = found->shown;
    if (showCommand == SW_HIDE) {
        if (!isChild(*found)) {
            displaySystem().hide(found);
        }
        found->shown = false;
        return wasVisible ? TRUE : FALSE;
    }
    // Held off before the window shows: asking the session's services may start one (D-Bus's
    // autolaunch), which must not come between the window's mapping and its full-screen request.
    found->refusesIdle = refusesIdle(found);
    sdlplatform::applyWindowPresence();
    // A child drawn into its host is shown as the host is, and never raised.
    if (!isChild(*found)) {
        displaySystem().show(found, showCommand != SW_SHOWNA);
    }
    found->shown = true;
    sdlplatform::sendToWindow(window, WM_SIZE, SIZE_RESTORED,
                              MAKELPARAM(found->clientWidth, found->clientHeight));
    return wasVisible ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window) {
    sdlplatform::runTestActions(PlatformCall::DestroyWindow);
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    sdlplatform::sendToWindow(window, WM_DESTROY, 0, 0);
    sdlplatform::forgetContextsOf(found);
    if (isChild(*found)) {
        displaySystem().forgetHost(found);
    }
    if (sdlplatform::glSurfaceOf(*found) != nullptr) {
        // Keys and close requests the display has already sent to this window still count once
        // the window is gone: in SDL's queue they reach the window that takes its place.
        sdlplatform::collectPendingEvents();
    }
    sdlplatform::discardMessagesFor(window);
    // Released while the record still stands: should the display be lost on the way, its
    // procedure still hears that the session ends.
    found->system.reset();
    found->sdlWindow.reset();
    state.windows.erase(std::find_if(state.windows.begin(), state.windows.end(),
                                     [found](const auto& owned) { return owned.get() == found; }));
    sdlplatform::applyWindowPresence();
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return sdlplatform::findWindow(window) != nullptr || displaySystem().isHostWindow(window) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    PlatformWindow* found = sdlplatform::findWindow(window);
    if (found == nullptr) {
        return FALSE;
    }
    const RECT before{found->x, found->y, found->x + found->clientWidth, found->y + found->clientHeight};
    found->x = x;
    found->y = y;
    found->clientWidth = std::max(width, 0);
    found->clientHeight = std::max(height, 0);
    // A child drawn into its host already has the host's size.
    if (!isChild(*found) && sdlplatform::glSurfaceOf(*found) != nullptr) {
        displaySystem().place(found, before);
    }
    sdlplatform::sendToWindow(window, WM_SIZE, SIZE_RESTORED,
                              MAKELPARAM(found->clientWidth, found->clientHeight));
    return TRUE;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    PlatformWindow* found = sdlplatform::findWindow(window);
    return found != nullptr && index == GWLP_USERDATA ? found->userData : 0;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    PlatformWindow* found = sdlplatform::findWindow(window);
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
        state.systemCommands.push_back(wParam);
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            return sdlplatform::sendToWindow(window, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

int ShowCursor(BOOL show) {
    state.cursorCounter += show ? 1 : -1;
    sdlplatform::applyWindowPresence();
    return state.cursorCounter;
}

HGDIOBJ GetStockObject(int object) {
    // The SDL windows are drawn by GL alone; a class's background brush is never used.
    static int stockObjects[BLACK_BRUSH + 1];
    return object >= 0 && object <= BLACK_BRUSH ? &stockObjects[object] : nullptr;
}

BOOL GetCursorPos(POINT* position) {
    if (position == nullptr || !sdlplatform::videoStarted()) {
        return FALSE;
    }
    return displaySystem().pointer(position) ? TRUE : FALSE;
}

LONG ChangeDisplaySettingsA(void*, DWORD) {
    // The display mode is never changed, so there is nothing to restore.
    return DISP_CHANGE_SUCCESSFUL;
}

const std::vector<std::uintptr_t>& systemCommandsLeftToTheSystem() {
    return state.systemCommands;
}

int liveWindowCount() {
    return static_cast<int>(state.windows.size());
}

int registeredClassCount() {
    return static_cast<int>(state.windowClasses.size());
}

int cursorDisplayCount() {
    return state.cursorCounter;
}

bool screenSaverInhibited() {
    return sdlplatform::videoStarted() && SDL_IsScreenSaverEnabled() == SDL_FALSE;
}
