// Entry of the tests that need a real display with other programs' windows on it: the platform
// speaks to the display in DISPLAY, message boxes are recorded instead of shown, and every test
// starts from a fresh process state.
#include <gtest/gtest.h>

#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"
#include "support/process_state.h"

namespace {

class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetProcessState(); }
};

}  // namespace

int main(int argc, char** argv) {
    captureMessageBoxes(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    const int status = RUN_ALL_TESTS();
    shutdownPlatform();
    return status;
}
