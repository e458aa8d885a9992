// A close request (termination signal, close button, Escape) that arrives at any step of an F1
// rebuild ends the program with status 0, like one that arrives while a window is up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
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
Uint32 firstWindowId = 0;
CloseRequest request = CloseRequest::Terminate;
bool requestDelivered = false;
std::atomic<bool> gaveUp{false};

void pushEvent(SDL_Event event) {
    SDL_PushEvent(&event);
}

void pressF1OnTheFirstWindow() {
    firstWindowId = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = firstWindowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_F1;
    pushEvent(event);
}

void deliverCloseRequest() {
    requestDelivered = true;
    SDL_Event event{};
    switch (request) {
    case CloseRequest::Terminate:
        std::raise(SIGTERM);  // SDL's handler turns it into a quit event
        return;
    case CloseRequest::CloseButton:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = firstWindowId;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case CloseRequest::Escape:
        event.type = SDL_KEYDOWN;
        event.key.windowID = firstWindowId;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_ESCAPE;
        break;
    }
    pushEvent(event);
}

// Ends a run whose close request was lost, so that the test fails instead of hanging.
Uint32 giveUp(Uint32, void*) {
    gaveUp = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

class QuitDuringRebuild : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        requestDelivered = false;
        gaveUp = false;
        request = GetParam().request;
    }
};

TEST_P(QuitDuringRebuild, EndsTheProgramWithStatusZero) {
    runAtPlatformCall(PlatformCall::ShowWindow, 1, pressF1OnTheFirstWindow);
    runAtPlatformCall(GetParam().step.call, GetParam().step.occurrence, deliverCloseRequest);
    const SDL_TimerID deadline = SDL_AddTimer(30000, giveUp, nullptr);
    char commandLine[] = "";
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    SDL_RemoveTimer(deadline);

    EXPECT_TRUE(requestDelivered) << "the step was reached";
    EXPECT_FALSE(gaveUp) << "the close request was lost";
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
