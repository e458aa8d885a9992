// The monitors on a real Wayland compositor with two 1280x720 outputs (the e2e script starts a
// headless sway and runs this inside its session), while SDL cannot give some output's modes: an
// output without a mode list is measured by its desktop mode, and one that cannot be measured at all
// leaves the others in place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"

namespace {

struct Hidden {
    int display;
    bool desktopModeToo;
};

struct OutputsCase {
    const char* name;
    std::vector<Hidden> hidden;
    // The monitors as "WIDTHxHEIGHT+X+Y", in the order the layer reports them.
    std::vector<std::string> monitors;
};

void PrintTo(const OutputsCase& outputsCase, std::ostream* out) {
    *out << outputsCase.name;
}

BOOL CALLBACK collect(HMONITOR, HDC, RECT* bounds, LPARAM data) {
    auto* found = reinterpret_cast<std::vector<std::string>*>(data);
    found->push_back(std::to_string(bounds->right - bounds->left) + "x" +
                     std::to_string(bounds->bottom - bounds->top) + "+" + std::to_string(bounds->left) + "+" +
                     std::to_string(bounds->top));
    return TRUE;
}

std::vector<std::string> reportedMonitors() {
    std::vector<std::string> found;
    EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

class WaylandOutputs : public testing::TestWithParam<OutputsCase> {};

TEST_P(WaylandOutputs, EveryOutputSdlCanMeasureIsAMonitor) {
    // Both outputs as SDL lists them with their modes, before any is hidden.
    ASSERT_EQ(reportedMonitors(), (std::vector<std::string>{"1280x720+0+0", "1280x720+1280+0"}))
        << "not the two outputs of the compositor";
    for (const Hidden& hidden : GetParam().hidden) {
        hideTestDisplayModes(hidden.display, hidden.desktopModeToo);
    }
    EXPECT_EQ(reportedMonitors(), GetParam().monitors);
    const std::string& first = GetParam().monitors.front();
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1280 * static_cast<int>(GetParam().monitors.size()))
        << first;
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 720) << first;
}

const OutputsCase kCases[] = {
    {"FirstWithoutModes", {{0, false}}, {"1280x720+0+0", "1280x720+1280+0"}},
    {"SecondWithoutModes", {{1, false}}, {"1280x720+0+0", "1280x720+1280+0"}},
    {"BothWithoutModes", {{0, false}, {1, false}}, {"1280x720+0+0", "1280x720+1280+0"}},
    {"FirstNotMeasurable", {{0, true}}, {"1280x720+0+0"}},
    {"SecondNotMeasurable", {{1, true}}, {"1280x720+0+0"}},
};

INSTANTIATE_TEST_SUITE_P(ModesMissing, WaylandOutputs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OutputsCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
