// Creating and tearing down the window and its GL context, the frame step, and the two requests
// that end the message loop.
#include "app/gl_window.h"

#include "app/app_state.h"
#include "scene/kaleidoscope.h"

namespace {

PIXELFORMATDESCRIPTOR pixelFormatFor(std::int32_t colorBits) {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = static_cast<BYTE>(colorBits);
    descriptor.cDepthBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

}  // namespace

ClientSize clientSize(const GlWindow& glWindow) {
    if (glWindow.fullScreen != 0) {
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
    if (fullScreen != 0) {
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

    window = CreateWindowExA(exStyle, appInfo->className, caption, style, 0, 0, outerWidth, outerHeight,
                             nullptr, nullptr, appInfo->instance, this);
    bool made = window != nullptr;
    if (made) {
        deviceContext = GetDC(window);
        made = deviceContext != nullptr;
        if (!made) {
            DestroyWindow(window);
            window = nullptr;
        }
    }
    if (made) {
        const int format = ChoosePixelFormat(deviceContext, &descriptor);
        made = format != 0 && SetPixelFormat(deviceContext, format, &descriptor) != FALSE;
        if (made) {
            glContext = wglCreateContext(deviceContext);
            made = glContext != nullptr;
        }
        if (made && wglMakeCurrent(deviceContext, glContext) == FALSE) {
            wglDeleteContext(glContext);
            glContext = nullptr;
            made = false;
        }
        if (!made) {
            ReleaseDC(window, deviceContext);
            deviceContext = nullptr;
            DestroyWindow(window);
            window = nullptr;
        }
    }
    if (!made) {
        if (fullScreen != 0) {
            ShowCursor(TRUE);  // so the pointer can dismiss the error message that follows
        }
        return false;
    }

    ShowWindow(window, SW_SHOWNORMAL);
    active = 1;
    resizeScene(client.width, client.height);
    return true;
}

void GlWindow::destroy() {
    if (window != nullptr) {
        if (deviceContext != nullptr) {
            wglMakeCurrent(deviceContext, nullptr);
            if (glContext != nullptr) {
                wglDeleteContext(glContext);
                glContext = nullptr;
            }
            ReleaseDC(window, deviceContext);
            deviceContext = nullptr;
        }
        DestroyWindow(window);
        window = nullptr;
    }
    if (fullScreen != 0) {
        ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
}

void GlWindow::runFrame() {
    scene->renderFrame();
    SwapBuffers(deviceContext);
    Sleep(static_cast<DWORD>(scene->sleepMs));
}

void GlWindow::requestQuit() {
    PostMessageA(window, WM_QUIT, 0, 0);
    running = false;
}

void GlWindow::requestModeToggle() {
    PostMessageA(window, kModeToggleMessage, 0, 0);
}

void resizeScene(std::int32_t width, std::int32_t height) {
    if (sceneHolder != nullptr && *sceneHolder != nullptr) {
        (*sceneHolder)->resize(width, height);
    }
}
