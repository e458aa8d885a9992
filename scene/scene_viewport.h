// A rectangle of the window that holds one whole figure, in GL's convention: pixels from the
// window's bottom left corner.
#pragma once

#include <cstdint>

struct SceneViewport {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
