// A close request (termination signal, close button, Escape) that arrives at any step of an F1
// rebuild ends the program with status 0, like one that arrives while a window is up.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "app/app_state.h"
#include "app/platform/platform_testing.h"
#include "app/win_main.h"

namespace {

// Each step of the rebuild, as the nth call of a platform operation since the program started:
// the first window takes one of each creation call, the rebuild the next.
struct RebuildStep {
    const char* name;
    PlatformCall call;
    int occurrence;
};

constexpr RebuildStep kRebuildSteps[] = {
    {"ToggleAsked", PlatformCall::PostMessage, 1},
    {"LoopEndAsked", PlatformCall::PostMessage, 2},
    {"ContextReleased", PlatformCall::MakeCurrent, 2},
    {"ContextDeleted", PlatformCall::DeleteContext, 1},
    {"WindowDestroyed", PlatformCall::DestroyWindow, 1},
    {"WindowCreated", PlatformCall::CreateWindow, 2},
    {"DeviceContextTaken", PlatformCall::GetDC, 2},
    {"FormatChosen", PlatformCall::ChoosePixelFormat, 2},
    {"FormatSet", PlatformCall::SetPixelFormat, 2},
    {"ContextCreated", PlatformCall::CreateContext, 2},
    {"ContextMadeCurrent", PlatformCall::MakeCurrent, 3},
    {"WindowShown", PlatformCall::ShowWindow, 2},
};

enum class CloseRequest { Terminate, CloseButton, Escape };

struct Case {
    RebuildStep step;
    CloseRequest request;
};

// The window that was on the screen when F1 went down: the close button and Escape belong to it.
TestWindowName firstWindow = 0;
CloseRequest request = CloseRequest::Terminate;
bool requestDelivered = false;

void pressF1OnTheFirstWindow() {
    firstWindow = newestWindowName();
    deliverTestInput(TestInput{TestInputKind::KeyDown, VK_F1, firstWindow});
}

void deliverCloseRequest() {
    requestDelivered = true;
    switch (request) {
    case CloseRequest::Terminate:
        std::raise(SIGTERM);  // the platform turns it into a close request
        return;
    case CloseRequest::CloseButton:
        deliverTestInput(TestInput{TestInputKind::CloseRequest, 0, firstWindow});
        return;
    case CloseRequest::Escape:
        deliverTestInput(TestInput{TestInputKind::KeyDown, VK_ESCAPE, firstWindow});
        return;
    }
}

// Ends a run whose close request was lost, so that the test fails instead of hanging.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

class QuitDuringRebuild : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        requestDelivered = false;
        request = GetParam().request;
    }
};

TEST_P(QuitDuringRebuild, EndsTheProgramWithStatusZero) {
    runAtPlatformCall(PlatformCall::ShowWindow, 1, pressF1OnTheFirstWindow);
    runAtPlatformCall(GetParam().step.call, GetParam().step.occurrence, deliverCloseRequest);
    const TestInputTimer deadline = deliverTestInputLater(std::chrono::milliseconds(kGiveUpAfter).count(),
                                                          TestInput{TestInputKind::QuitRequest, 0, 0});
    const auto started = std::chrono::steady_clock::now();
    char commandLine[] = "";
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    const auto took = std::chrono::steady_clock::now() - started;
    cancelTestInput(deadline);

    EXPECT_TRUE(requestDelivered) << "the step was reached";
    EXPECT_LT(took, kGiveUpAfter) << "the close request was lost";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fullScreenMode, 0) << "the rebuild happened first";
    EXPECT_EQ(liveWindowCount(), 0);
}

const char* const kRequestNames[] = {"Terminate", "CloseButton", "Escape"};

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.step.name) + "_" + kRequestNames[static_cast<int>(info.param.request)];
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.step.name << " " << kRequestNames[static_cast<int>(c.request)];
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const RebuildStep& step : kRebuildSteps) {
        for (CloseRequest request :
             {CloseRequest::Terminate, CloseRequest::CloseButton, CloseRequest::Escape}) {
            cases.push_back(Case{step, request});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachStep, QuitDuringRebuild, testing::ValuesIn(allCases()), caseName);

}  // namespace
