// The message queue: posted messages and SDL's events, turned into the window messages the
// window procedure expects, in the order they arrived.
#include <algorithm>
#include <deque>

#include "app/platform/sdl/sdl_state.h"

namespace {

using sdlplatform::state;

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{window, message, wParam, lParam, SDL_GetTicks(), POINT{0, 0}};
    state.queue.push_back(msg);
}

// Keys and the mouse go to the window SDL names; with no focus reported (no window manager, say)
// they go to the program's newest window, the one that would have the focus.
PlatformWindow* keyTarget(Uint32 windowId) {
    PlatformWindow* window = sdlplatform::windowFromSdlId(windowId);
    return window != nullptr ? window : sdlplatform::newestWindow();
}

void translateKey(const SDL_KeyboardEvent& key) {
    PlatformWindow* window = keyTarget(key.windowID);
    const WPARAM virtualKey = sdlplatform::virtualKeyFromSdl(key.keysym.sym);
    if (window == nullptr || virtualKey == 0) {
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Alt combinations, Alt itself and F10 are system keys, which the window procedure leaves alone.
    const bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
    LPARAM lParam = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (!down || key.repeat != 0) {
        lParam |= LPARAM{1} << 30;  // the key was already down
    }
    if (!down) {
        lParam |= LPARAM{1} << 31;
    }
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    post(window, message, virtualKey, lParam);
}

// Mouse messages carry the pointer's position in the window's client area.
void translateMouse(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (PlatformWindow* window = keyTarget(event.motion.windowID)) {
            post(window, WM_MOUSEMOVE, 0, MAKELPARAM(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (PlatformWindow* window = keyTarget(event.button.windowID)) {
            const UINT message = event.button.button == SDL_BUTTON_LEFT     ? WM_LBUTTONDOWN
                                 : event.button.button == SDL_BUTTON_RIGHT  ? WM_RBUTTONDOWN
                                 : event.button.button == SDL_BUTTON_MIDDLE ? WM_MBUTTONDOWN
                                                                            : WM_XBUTTONDOWN;
            post(window, message, 0, MAKELPARAM(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (PlatformWindow* window = keyTarget(event.wheel.windowID)) {
            post(window, WM_MOUSEWHEEL, 0, 0);
        }
        break;
    default:
        break;
    }
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    PlatformWindow* window = sdlplatform::windowFromSdlId(event.windowID);
    if (window == nullptr && event.event == SDL_WINDOWEVENT_CLOSE) {
        // A window the program has already replaced was asked to close: the request stands for
        // its replacement.
        window = sdlplatform::newestWindow();
    }
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        post(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        post(window, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        post(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(window->clientWidth, window->clientHeight));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        post(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->clientWidth, window->clientHeight));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A window drawn on several surfaces keeps its size: each shows its part.
        if (!sdlplatform::displaySystem().followsSurfaceSize(*window)) {
            break;
        }
        // The client size is in pixels, which a scaled output has more of than SDL's units.
        SDL_Window* surface = sdlplatform::glSurfaceOf(*window);
        SDL_GL_GetDrawableSize(surface, &window->clientWidth, &window->clientHeight);
        post(window, WM_SIZE,
             (SDL_GetWindowFlags(surface) & SDL_WINDOW_MAXIMIZED) != 0 ? SIZE_MAXIMIZED : SIZE_RESTORED,
             MAKELPARAM(window->clientWidth, window->clientHeight));
        break;
    }
    default:
        break;
    }
}

void translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
        translateMouse(event);
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event.window);
        break;
    case SDL_USEREVENT:
        if (event.user.code == sdlplatform::kDisplayStateEvent) {
            sdlplatform::tellDisplayState(
                static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(event.user.data1)));
        } else if (event.user.code == sdlplatform::kHostSeenEvent) {
            if (PlatformWindow* window = sdlplatform::windowFromSdlId(event.user.windowID)) {
                window->reportedHidden = event.user.data1 != nullptr;
            }
        }
        break;
    case SDL_DISPLAYEVENT:
        sdlplatform::displaySystem().displaysChanged();
        break;
    case SDL_QUIT:
        // An interrupt or termination signal asks the program to close, as the close button does.
        // SDL also sends it when the close button of its only window is pressed, and when its
        // connection to the display has failed, which ends the program at once.
        if (PlatformWindow* window = sdlplatform::newestWindow()) {
            sdlplatform::displaySystem().endIfConnectionLost(window);
        }
        if (PlatformWindow* window = sdlplatform::newestWindow()) {
            post(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
}

void pumpEvents() {
    if (!sdlplatform::videoStarted()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        translate(event);
    }
    sdlplatform::displaySystem().pump();
}

bool matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && msg.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return msg.message >= filterMin && msg.message <= filterMax;
}

std::deque<MSG>::iterator firstMatch(HWND window, UINT filterMin, UINT filterMax) {
    return std::find_if(state.queue.begin(), state.queue.end(),
                        [&](const MSG& queued) { return matches(queued, window, filterMin, filterMax); });
}

}  // namespace

namespace sdlplatform {

void collectPendingEvents() {
    if (videoStarted()) {
        SDL_PumpEvents();
    }
}

void discardMessagesFor(HWND window) {
    state.queue.erase(std::remove_if(state.queue.begin(), state.queue.end(),
                                     [window](const MSG& msg) { return msg.hwnd == window; }),
                      state.queue.end());
}

}  // namespace sdlplatform

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Posted messages come before new input, so input that arrives after a WM_QUIT was posted
    // stays with the display until the next window's message loop asks for it.
    auto found = firstMatch(window, filterMin, filterMax);
    if (found == state.queue.end()) {
        pumpEvents();
        found = firstMatch(window, filterMin, filterMax);
    }
    if (found == state.queue.end()) {
        return FALSE;
    }
    *msg = *found;
    if ((removeFlags & PM_REMOVE) != 0) {
        state.queue.erase(found);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) {
        return 0;
    }
    return sdlplatform::sendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessage() {
    pumpEvents();
    while (state.queue.empty()) {
        if (!sdlplatform::videoStarted()) {
            return FALSE;  // nothing could ever arrive
        }
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) {
            return FALSE;
        }
        translate(event);
    }
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    pumpEvents();
    if (!state.queue.empty()) {
        return WAIT_OBJECT_0;
    }
    if (!sdlplatform::videoStarted()) {
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    // One event is waited for: whatever it was, the caller looks at the queue and at what it
    // waits for again.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) != 0) {
        translate(event);
        pumpEvents();
    }
    return state.queue.empty() ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    sdlplatform::runTestActions(PlatformCall::PostMessage);
    if (window != nullptr && sdlplatform::findWindow(window) == nullptr) {
        return FALSE;
    }
    post(window, message, wParam, lParam);
    if (sdlplatform::videoStarted()) {
        // Wakes a thread blocked in WaitMessage.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return sdlplatform::sendToWindow(window, message, wParam, lParam);
}

std::size_t queuedMessageCount() {
    return state.queue.size();
}
