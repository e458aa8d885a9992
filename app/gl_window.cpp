// Creating and tearing down the window and its GL context, the frame step, and the two requests
// that end the message loop.
#include "app/gl_window.h"

#include "app/app_state.h"
#include "app/display_rest.h"
#include "app/frame_step.h"
#include "scene/kaleidoscope.h"

namespace {

PIXELFORMATDESCRIPTOR pixelFormatFor(std::int32_t colorBits) {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(colorBits);
    // No depth or stencil buffer: the picture is blended in drawing order and tests neither, and
    // a software rasteriser would otherwise clear and carry one at every frame.
    descriptor.cDepthBits = 0;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

}  // namespace

ClientSize clientSize(const GlWindow& glWindow) {
    if (glWindow.fullScreen != 0 || glWindow.role.parent != WindowParent::None) {
        return {glWindow.width, glWindow.height};
    }
    return {glWindow.width - 8, glWindow.height - 64};
}

bool GlWindow::create() {
    const PIXELFORMATDESCRIPTOR descriptor = pixelFormatFor(colorBits);
    const ClientSize client = clientSize(*this);

    DWORD exStyle = WS_EX_APPWINDOW;
    DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    int outerWidth = width;
    int outerHeight = height;
    if (role.parent != WindowParent::None) {
        // A child window takes no part in activation and leaves the cursor to its parent's owner.
        exStyle = 0;
        style |= WS_CHILD | WS_VISIBLE;
    } else if (fullScreen != 0) {
        ShowCursor(FALSE);
        exStyle |= WS_EX_TOPMOST;
        style |= WS_POPUP;
    } else {
        exStyle |= WS_EX_WINDOWEDGE;
        style |= WS_OVERLAPPEDWINDOW;
        RECT outer{0, 0, client.width, client.height};
        AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, exStyle);
        outerWidth = outer.right - outer.left;
        outerHeight = outer.bottom - outer.top;
    }

    window = CreateWindowExA(exStyle, appInfo->className, caption, style, run.origin.x, run.origin.y,
                             outerWidth, outerHeight, run.parent, nullptr, appInfo->instance, this);
    if (!makeContext(descriptor)) {
        // Everything made so far goes the way it goes at the end of a life; in full screen that
        // also shows the pointer, so it can dismiss the error message that follows.
        destroy();
        return false;
    }

    ShowWindow(window, role.parent != WindowParent::None ? SW_SHOWNA : SW_SHOWNORMAL);
    if (role.endsOnAnyInput) {
        GetCursorPos(&run.cursorStart);
    }
    watchDisplayState(*this);
    active = 1;
    resizeScene(client.width, client.height);
    return true;
}

bool GlWindow::makeContext(const PIXELFORMATDESCRIPTOR& descriptor) {
    if (window == nullptr) {
        return false;
    }
    deviceContext = GetDC(window);
    if (deviceContext == nullptr) {
        return false;
    }
    const int format = ChoosePixelFormat(deviceContext, &descriptor);
    if (format == 0 || SetPixelFormat(deviceContext, format, &descriptor) == FALSE) {
        return false;
    }
    glContext = wglCreateContext(deviceContext);
    return glContext != nullptr && wglMakeCurrent(deviceContext, glContext) != FALSE;
}

void GlWindow::destroy() {
    if (glContext != nullptr) {
        wglMakeCurrent(deviceContext, nullptr);
        wglDeleteContext(glContext);
        glContext = nullptr;
    }
    if (deviceContext != nullptr) {
        ReleaseDC(window, deviceContext);
        deviceContext = nullptr;
    }
    stopWatchingDisplayState(*this);
    if (window != nullptr) {
        // Cleared first, so that the window procedure can tell this destruction from one that
        // comes from outside (the parent going away).
        HWND doomed = window;
        window = nullptr;
        DestroyWindow(doomed);
    }
    if (fullScreen != 0) {
        ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
}

void GlWindow::runFrame() {
    drawFrame(*scene);
    SwapBuffers(deviceContext);
    Sleep(role.framesPerSecond > 0 ? run.pacer.waitAfterFrame(role.framesPerSecond)
                                   : static_cast<DWORD>(scene->sleepMs));
}

void GlWindow::requestQuit() {
    PostMessageA(window, WM_QUIT, 0, 0);
    running = false;
}

void GlWindow::requestModeToggle() {
    PostMessageA(window, kModeToggleMessage, 0, 0);
}

void GlWindow::followParent() {
    RECT area{};
    if (GetClientRect(run.parent, &area) == FALSE) {
        return;
    }
    const std::int32_t parentWidth = area.right - area.left;
    const std::int32_t parentHeight = area.bottom - area.top;
    if (parentWidth != width || parentHeight != height) {
        width = parentWidth;
        height = parentHeight;
        MoveWindow(window, 0, 0, width, height, TRUE);
    }
}

void resizeScene(std::int32_t width, std::int32_t height) {
    if (sceneHolder != nullptr && *sceneHolder != nullptr) {
        (*sceneHolder)->resize(width, height);
    }
}
