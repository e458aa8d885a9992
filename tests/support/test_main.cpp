// Test entry: the platform's display-less video gives every test a real Mesa GL context without a display,
// message boxes are recorded instead of shown, and every test starts from a fresh process state.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"
#include "support/process_state.h"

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

// The program keeps process-wide state by design. Resetting it before each test lets the tests
// run all in one process exactly as they do one per process.
class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    keepGlDriverLoaded();
    useDisplaylessVideo();
    captureMessageBoxes(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    const int status = RUN_ALL_TESTS();
    shutdownPlatform();
    return status;
}
