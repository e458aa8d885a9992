// The stored settings read back value by value: what the settings dialog writes, and every value
// that is missing, of another type or size, or out of range, which reads as its default.
#include "app/saved_settings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Builds a value as a successful query of a four-byte REG_DWORD gives it. Rows that spell the
// fields out spoil the status, the type or the size while the number itself would be acceptable.
SavedValue dword(DWORD number) {
    return SavedValue{ERROR_SUCCESS, REG_DWORD, sizeof(DWORD), number};
}

constexpr DWORD kStringType = 1;  // REG_SZ
constexpr DWORD kBinaryType = 3;  // REG_BINARY
constexpr MonitorChoice kEach = MonitorChoice::Each;

// The entries of `values` are, in order, glow, mirrors, wedges and monitors; the fifth stays empty
// in every row and nothing here checks it. The last four fields are the settings expected from
// them.
struct SavedCase {
    const char* name;
    SavedValues values;
    bool glow;
    bool mirrors;
    std::int32_t wedges;
    MonitorChoice monitors;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SavedCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const SavedCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// A bad value costs just its own setting: SwitchOutOfRange falls back to true for both switches,
// yet still takes 16 wedges. HugeWedges is 0x80000000 + 24, so code that looked at the low bits
// alone would wrongly accept 24. The binary and short rows carry 0 and 24, which would turn glow
// off and fix the wedges if type or size went unchecked.
const SavedCase kCases[] = {
    {"NothingStored", {}, true, true, kChangingWedges, kEach},
    {"AllOff", {dword(0), dword(0), dword(0), {}, {}}, false, false, kChangingWedges, kEach},
    {"AllOn", {dword(1), dword(1), dword(24), {}, {}}, true, true, 24, kEach},
    {"FewestWedges", {{}, {}, dword(10), {}, {}}, true, true, 10, kEach},
    {"MirrorsOffAlone", {{}, dword(0), {}, {}, {}}, true, false, kChangingWedges, kEach},
    {"GlowOffAlone", {dword(0), {}, {}, {}, {}}, false, true, kChangingWedges, kEach},
    {"SwitchOutOfRange", {dword(2), dword(0xFFFFFFFF), dword(16), {}, {}}, true, true, 16, kEach},
    {"OddWedges", {dword(0), {}, dword(13), {}, {}}, false, true, kChangingWedges, kEach},
    {"TooFewWedges", {{}, {}, dword(8), {}, {}}, true, true, kChangingWedges, kEach},
    {"TooManyWedges", {{}, {}, dword(26), {}, {}}, true, true, kChangingWedges, kEach},
    {"HugeWedges", {{}, {}, dword(0x80000018), {}, {}}, true, true, kChangingWedges, kEach},
    {"StringValues",
     {{ERROR_SUCCESS, kStringType, 2, '0'},
      {ERROR_SUCCESS, kStringType, 2, '0'},
      {ERROR_SUCCESS, kStringType, 3, 0},
      {},
      {}},
     true,
     true,
     kChangingWedges,
     kEach},
    {"FourBinaryBytes",
     {{ERROR_SUCCESS, kBinaryType, 4, 0}, {}, {ERROR_SUCCESS, kBinaryType, 4, 24}, {}, {}},
     true,
     true,
     kChangingWedges,
     kEach},
    {"ShortDword",
     {{ERROR_SUCCESS, REG_DWORD, 2, 0}, {}, {ERROR_SUCCESS, REG_DWORD, 1, 24}, {}, {}},
     true,
     true,
     kChangingWedges,
     kEach},
    {"LongerThanADword",
     {{ERROR_MORE_DATA, REG_DWORD, 8, 0}, {ERROR_MORE_DATA, kBinaryType, 8, 0}, {}, {}, {}},
     true,
     true,
     kChangingWedges,
     kEach},
    {"MonitorsSpan", {{}, {}, {}, dword(1), {}}, true, true, kChangingWedges, MonitorChoice::Span},
    {"MonitorsMain", {dword(0), {}, dword(12), dword(2), {}}, false, true, 12, MonitorChoice::Main},
    {"MonitorsOutOfRange", {{}, {}, {}, dword(3), {}}, true, true, kChangingWedges, kEach},
    {"MonitorsString",
     {{}, {}, {}, {ERROR_SUCCESS, kStringType, 2, '1'}, {}},
     true,
     true,
     kChangingWedges,
     kEach},
    {"QueryFailedWithData",
     {{ERROR_INVALID_HANDLE, REG_DWORD, 4, 0}, {}, {}, {}, {}},
     true,
     true,
     kChangingWedges,
     kEach},
};

class SavedSettingsValues : public testing::TestWithParam<SavedCase> {};

TEST_P(SavedSettingsValues, ReadAsTheSettingsOrTheirDefaults) {
    const SavedCase& testCase = GetParam();
    const RunSettings run = settingsFromSaved(testCase.values);
    EXPECT_EQ(run.scene.glow, testCase.glow);
    EXPECT_EQ(run.scene.mirrors, testCase.mirrors);
    EXPECT_EQ(run.scene.wedges, testCase.wedges);
    EXPECT_EQ(run.monitors, testCase.monitors);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, SavedSettingsValues, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SavedCase>& info) { return info.param.name; });

// Expects the same four results as the NothingStored row, this time through the function that does
// the reading itself.
TEST(SavedSettings, WhereThereIsNoRegistryTheDefaultsAreRead) {
    const RunSettings run = readSavedSettings();
    EXPECT_TRUE(run.scene.glow);
    EXPECT_TRUE(run.scene.mirrors);
    EXPECT_EQ(run.scene.wedges, kChangingWedges);
    EXPECT_EQ(run.monitors, kEach);
}

}  // namespace
