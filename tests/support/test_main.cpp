// Test entry: SDL's offscreen driver gives every test a real Mesa GL context without a display,
// and message boxes are recorded instead of shown.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/platform_testing.h"
#include "app/platform/sdl/sdl_platform.h"

namespace {

// Mesa keeps a few small allocations for good and its libraries are unloaded before the leak check
// runs, which leaves those allocations without a name the suppressions could match. Loading them
// once more for good keeps them mapped, so the check can tell their leaks from ours.
void keepGlDriverLoaded() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libGL.so.1"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    keepGlDriverLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    captureMessageBoxes(true);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    shutdownPlatform();
    return status;
}
