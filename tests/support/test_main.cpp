// Test entry: SDL's offscreen driver gives every test a real Mesa GL context without a display,
// and message boxes are recorded instead of shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/platform_testing.h"
#include "app/platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    captureMessageBoxes(true);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    shutdownPlatform();
    return status;
}
