// A hidden test window with a current GL context, and a PNG writer for failed pixel tests.
#include "support/headless_gl.h"

#include <png.h>

#include <cstdio>

#include "common/gl.h"

namespace {

// Builds the context in a fixed order, window, device context, pixel format, GL context, each step
// needing the one before. A step that fails ends the constructor early and leaves the context
// handle null, which is what ready() reports; the destructor then undoes only what was made. The
// pixels read from the back buffer go to the PNG writer in the same bottom-first order.
constexpr const char* kTestClass = "PrismhollowTestWindow";

LRESULT CALLBACK testWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void registerTestClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    // The window keeps one device context for its whole life, so the handle stays valid for the GL
    // context and needs no release before the window is destroyed.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = testWindowProc;
    windowClass.lpszClassName = kTestClass;
    RegisterClassExA(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

HeadlessGl::HeadlessGl(int width, int height) : width_(width), height_(height) {
    registerTestClass();
    window = CreateWindowExA(0, kTestClass, "test", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        return;
    }
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    // As the program's windows ask: no depth buffer, which nothing draws with.
    descriptor.cColorBits = 32;
    descriptor.cDepthBits = 0;
    const int format = ChoosePixelFormat(deviceContext, &descriptor);
    if (format == 0 || SetPixelFormat(deviceContext, format, &descriptor) == FALSE) {
        return;
    }
    glContext = wglCreateContext(deviceContext);
    // A context that cannot be made current is deleted again, so a non-null handle means the
    // constructor made it current.
    if (glContext != nullptr && wglMakeCurrent(deviceContext, glContext) == FALSE) {
        wglDeleteContext(glContext);
        glContext = nullptr;
    }
}

HeadlessGl::~HeadlessGl() {
    if (glContext != nullptr) {
        // The context is let go before it is deleted, and both come before the window it draws to.
        wglMakeCurrent(deviceContext, nullptr);
        wglDeleteContext(glContext);
    }
    if (window != nullptr) {
        DestroyWindow(window);
    }
}

std::vector<std::uint8_t> HeadlessGl::readRgb() const {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    // The vector has no row padding. At GL's default alignment of 4, rows 5 pixels wide would
    // start 16 bytes apart instead of 15 and run past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

bool writeRgbPng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A negative row stride writes the bottom-first rows the right way up.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), -width * 3, nullptr) != 0;
}
