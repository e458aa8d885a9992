// Reading the frame back before the swap.
#include "snapshot/back_buffer.h"

#include <cstddef>
#include <new>

#include "common/gl.h"

std::unique_ptr<unsigned char[]> readBackBuffer(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[size]);
    if (!pixels) {
        return nullptr;
    }
    // The frame is still in the back buffer: a swap would leave it undefined, and the front
    // buffer cannot be read back everywhere (composited desktops, some drivers give black).
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.get());
    return pixels;
}
