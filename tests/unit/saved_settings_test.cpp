// The stored settings read back value by value: what the settings dialog writes, and every value
// that is missing, of another type or size, or out of range, which reads as its default.
#include "app/saved_settings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

SavedValue dword(DWORD number) {
    return SavedValue{ERROR_SUCCESS, REG_DWORD, sizeof(DWORD), number};
}

constexpr DWORD kStringType = 1;  // REG_SZ
constexpr DWORD kBinaryType = 3;  // REG_BINARY

struct SavedCase {
    const char* name;
    SavedValues values;
    bool glow;
    bool mirrors;
    std::int32_t wedges;
};

void PrintTo(const SavedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

const SavedCase kCases[] = {
    {"NothingStored", {}, true, true, kChangingWedges},
    {"AllOff", {dword(0), dword(0), dword(0)}, false, false, kChangingWedges},
    {"AllOn", {dword(1), dword(1), dword(24)}, true, true, 24},
    {"FewestWedges", {{}, {}, dword(10)}, true, true, 10},
    {"MirrorsOffAlone", {{}, dword(0), {}}, true, false, kChangingWedges},
    {"GlowOffAlone", {dword(0), {}, {}}, false, true, kChangingWedges},
    {"SwitchOutOfRange", {dword(2), dword(0xFFFFFFFF), dword(16)}, true, true, 16},
    {"OddWedges", {dword(0), {}, dword(13)}, false, true, kChangingWedges},
    {"TooFewWedges", {{}, {}, dword(8)}, true, true, kChangingWedges},
    {"TooManyWedges", {{}, {}, dword(26)}, true, true, kChangingWedges},
    {"HugeWedges", {{}, {}, dword(0x80000018)}, true, true, kChangingWedges},
    {"StringValues",
     {{ERROR_SUCCESS, kStringType, 2, '0'},
      {ERROR_SUCCESS, kStringType, 2, '0'},
      {ERROR_SUCCESS, kStringType, 3, 0}},
     true,
     true,
     kChangingWedges},
    {"FourBinaryBytes",
     {{ERROR_SUCCESS, kBinaryType, 4, 0}, {}, {ERROR_SUCCESS, kBinaryType, 4, 24}},
     true,
     true,
     kChangingWedges},
    {"ShortDword",
     {{ERROR_SUCCESS, REG_DWORD, 2, 0}, {}, {ERROR_SUCCESS, REG_DWORD, 1, 24}},
     true,
     true,
     kChangingWedges},
    {"LongerThanADword",
     {{ERROR_MORE_DATA, REG_DWORD, 8, 0}, {ERROR_MORE_DATA, kBinaryType, 8, 0}, {}},
     true,
     true,
     kChangingWedges},
    {"QueryFailedWithData", {{ERROR_INVALID_HANDLE, REG_DWORD, 4, 0}, {}, {}}, true, true, kChangingWedges},
};

class SavedSettingsValues : public testing::TestWithParam<SavedCase> {};

TEST_P(SavedSettingsValues, ReadAsTheSettingsOrTheirDefaults) {
    const SavedCase& testCase = GetParam();
    const SceneSettings settings = settingsFromSaved(testCase.values);
    EXPECT_EQ(settings.glow, testCase.glow);
    EXPECT_EQ(settings.mirrors, testCase.mirrors);
    EXPECT_EQ(settings.wedges, testCase.wedges);
}

INSTANTIATE_TEST_SUITE_P(Values, SavedSettingsValues, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SavedCase>& info) { return info.param.name; });

TEST(SavedSettings, WhereThereIsNoRegistryTheDefaultsAreRead) {
    const SceneSettings settings = readSavedSettings();
    EXPECT_TRUE(settings.glow);
    EXPECT_TRUE(settings.mirrors);
    EXPECT_EQ(settings.wedges, kChangingWedges);
}

}  // namespace
