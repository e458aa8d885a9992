// Every form of the command line a screen-saver host uses, and the malformed ones, read into the
// start mode the shell acts on.
#include "app/start_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds argument lists, with or without a saver window string, to parseStartMode and compares the
// StartMode that comes back. The first table covers kind, window, root flag and error text; the
// second adds the scene settings obtained when withChoices lays the parsed switches over a
// RunSettings. Further tests check the wallpaper's output names, that an unnamed setting stays
// unset so the stored one survives, and which start modes read stored settings at all. The last
// one covers splitCommandLine, which turns a raw command line into the kind of list the parser
// takes.
struct StartCase {
    // Becomes part of the GoogleTest name, so it may hold only letters and digits and must be
    // unique in the table.
    const char* name;
    // Starts with the first real argument; the program's own name is not in the list.
    std::vector<std::string> arguments;
    // The text of XSCREENSAVER_WINDOW as the parser receives it, or null when there is none. It
    // counts only where the arguments name no window themselves.
    const char* saverWindow;
    StartKind kind;
    // Zero when no window is expected. Decimal and 0x forms are both read: 44040195 and 0x2a00003
    // in two of the rows are the same number. Zero itself is refused as a window, as are signs,
    // trailing text and numbers too large to hold.
    std::uintptr_t window;
    // True only when the root window itself is to be drawn on: --root with no number from
    // --window-id or the daemon. With either number present the flag is false and window holds the
    // number.
    bool rootWindow;
    const char* errorPart;  // for Invalid: a part of the message the user sees
};

// The rows fix an order of precedence. Help and version win over the rest of the line, even in
// {"--wedges", "13", "--help"}, where 13 alone would be refused. --window-id 5 beats a daemon
// window of 0x400001, and a daemon window turns a line without arguments into a preview. A first
// word that is no switch ends the reading, so {"word", "--help"} starts the program and shows no
// help. After a switch has been taken, a stray word is an error instead, as in {"/s", "now"}.
const StartCase kCases[] = {
    {"NoArguments", {}, nullptr, StartKind::Program, 0, false, ""},
    {"WordsThatAreNoSwitchAreIgnored", {"1234", "/s"}, nullptr, StartKind::Program, 0, false, ""},
    {"EmptyArgumentIsIgnored", {""}, nullptr, StartKind::Program, 0, false, ""},
    {"SaverSlash", {"/s"}, nullptr, StartKind::Saver, 0, false, ""},
    {"SaverDashUpper", {"-S"}, nullptr, StartKind::Saver, 0, false, ""},
    {"PreviewSeparate", {"/p", "1234"}, nullptr, StartKind::Preview, 1234, false, ""},
    {"PreviewColon", {"/p:1234"}, nullptr, StartKind::Preview, 1234, false, ""},
    {"PreviewUpperDash", {"-P", "77"}, nullptr, StartKind::Preview, 77, false, ""},
    {"PreviewHex", {"/p", "0x1c00007"}, nullptr, StartKind::Preview, 0x1c00007, false, ""},
    {"SettingsAlone", {"/c"}, nullptr, StartKind::Settings, 0, false, ""},
    {"SettingsColon", {"/C:4321"}, nullptr, StartKind::Settings, 4321, false, ""},
    {"SettingsSeparate", {"-c", "4321"}, nullptr, StartKind::Settings, 4321, false, ""},
    {"PasswordChange", {"/a"}, nullptr, StartKind::PasswordChange, 0, false, ""},
    {"PasswordChangeWithWindow", {"/A", "99"}, nullptr, StartKind::PasswordChange, 0, false, ""},
    {"Wallpaper", {"--wallpaper"}, nullptr, StartKind::Wallpaper, 0, false, ""},
    // sway starts its swaybg_command with swaybg's arguments alone, -o first; beside --wallpaper
    // they are taken too, and -c is then a colour, not the settings.
    {"SwaybgForm", {"-o", "*", "-c", "#20c020"}, nullptr, StartKind::Wallpaper, 0, false, ""},
    {"SwaybgFormOfSeveralOutputs",
     {"-o", "HEADLESS-1", "-i", "/a b.png", "-m", "fill", "-o", "HEADLESS-2", "-c", "#000000"},
     nullptr,
     StartKind::Wallpaper,
     0,
     false,
     ""},
    {"WallpaperWithSwaybgArguments",
     {"--wallpaper", "-o", "DP-1", "-m", "fill", "-c", "4321"},
     nullptr,
     StartKind::Wallpaper,
     0,
     false,
     ""},
    {"SwaybgArgumentWithoutValue",
     {"-o", "DP-1", "-m"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "-m needs a value"},
    {"WallpaperWithExtra",
     {"--wallpaper", "/s"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"/s\""},
    {"RootAlone", {"--root"}, nullptr, StartKind::Preview, 0, true, ""},
    {"RootSingleDash", {"-root"}, nullptr, StartKind::Preview, 0, true, ""},
    {"RootWithDaemonWindowHex", {"--root"}, "0x2a00003", StartKind::Preview, 0x2a00003, false, ""},
    {"RootWithDaemonWindowDecimal", {"-root"}, "44040195", StartKind::Preview, 44040195, false, ""},
    {"DaemonWindowAlone", {}, "0x400001", StartKind::Preview, 0x400001, false, ""},
    {"WindowId", {"--window-id", "0x600005"}, nullptr, StartKind::Preview, 0x600005, false, ""},
    {"WindowIdSingleDash", {"-window-id", "123"}, nullptr, StartKind::Preview, 123, false, ""},
    {"WindowIdBeatsDaemonWindow", {"--window-id", "5"}, "0x400001", StartKind::Preview, 5, false, ""},
    // The settings tool's preview: the daemon's command line with the preview's window added.
    {"RootThenWindowId",
     {"--root", "--window-id", "0x800D5F"},
     nullptr,
     StartKind::Preview,
     0x800D5F,
     false,
     ""},
    {"WindowIdThenRoot", {"-window-id", "77", "-root"}, nullptr, StartKind::Preview, 77, false, ""},
    {"RootWindowIdBeatDaemonWindow",
     {"--root", "--window-id", "5"},
     "0x400001",
     StartKind::Preview,
     5,
     false,
     ""},
    {"Version", {"--version"}, nullptr, StartKind::Version, 0, false, ""},
    {"VersionBeatsDaemonWindow", {"--version"}, "0x400001", StartKind::Version, 0, false, ""},
    {"Help", {"--help"}, nullptr, StartKind::Help, 0, false, ""},

    {"PreviewMissingWindow", {"/p"}, nullptr, StartKind::Invalid, 0, false, "/p needs the number"},
    {"PreviewEmptyAfterColon", {"/p:"}, nullptr, StartKind::Invalid, 0, false, "\"\" is not a window number"},
    {"PreviewNotANumber", {"/p", "abc"}, nullptr, StartKind::Invalid, 0, false, "\"abc\" is not a window"},
    {"PreviewNegative", {"/p", "-5"}, nullptr, StartKind::Invalid, 0, false, "\"-5\" is not a window"},
    {"PreviewTrailingText", {"/p", "12x"}, nullptr, StartKind::Invalid, 0, false, "\"12x\" is not"},
    {"PreviewZero", {"/p", "0"}, nullptr, StartKind::Invalid, 0, false, "\"0\" is not a window"},
    {"PreviewHexWithoutDigits", {"/p", "0x"}, nullptr, StartKind::Invalid, 0, false, "\"0x\" is not"},
    {"PreviewOverflow",
     {"/p", "99999999999999999999999"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "is not a window"},
    {"SettingsNotANumber", {"/c:owner"}, nullptr, StartKind::Invalid, 0, false, "\"owner\" is not a window"},
    {"SaverWithValue", {"/s:5"}, nullptr, StartKind::Invalid, 0, false, "/s takes no window"},
    {"SaverWithExtra", {"/s", "now"}, nullptr, StartKind::Invalid, 0, false, "unexpected argument \"now\""},
    {"PreviewWithExtra",
     {"/p", "5", "6"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"6\""},
    {"UnknownSwitch", {"/x"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"/x\""},
    {"LongSwitch", {"/save"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"/save\""},
    {"UnknownDoubleDash",
     {"--verbose"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unknown argument \"--verbose\""},
    {"VersionSingleDash", {"-version"}, nullptr, StartKind::Version, 0, false, ""},
    {"VersionShort", {"-V"}, nullptr, StartKind::Version, 0, false, ""},
    {"HelpShort", {"-h"}, nullptr, StartKind::Help, 0, false, ""},
    // Help and the version are asked for anywhere on the line, whatever else it holds.
    {"VersionAfterSaver", {"/s", "--version"}, nullptr, StartKind::Version, 0, false, ""},
    {"HelpBesideAWord", {"--help", "me"}, nullptr, StartKind::Help, 0, false, ""},
    {"HelpAfterASaverLine", {"/s", "--wedges", "12", "-h"}, nullptr, StartKind::Help, 0, false, ""},
    {"VersionInTheDaemonsLine", {"--root", "-V"}, "0x400001", StartKind::Version, 0, false, ""},
    {"HelpOverABadValue", {"--wedges", "13", "--help"}, nullptr, StartKind::Help, 0, false, ""},
    {"HelpOverAnUnknownSwitch", {"--shine", "-h"}, nullptr, StartKind::Help, 0, false, ""},
    {"HelpAfterAWordIsPassedOver", {"word", "--help"}, nullptr, StartKind::Program, 0, false, ""},
    {"WindowIdEquals", {"--window-id=0x600005"}, nullptr, StartKind::Preview, 0x600005, false, ""},
    {"RootThenWindowIdEquals", {"-root", "-window-id=77"}, nullptr, StartKind::Preview, 77, false, ""},
    {"CheckSettings", {"--check-settings"}, nullptr, StartKind::Settings, 0, false, ""},
    {"LowerCaseVIsNoVersion", {"-v"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"-v\""},
    {"HelpLongWithOneLetter", {"--h"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"--h\""},
    {"WindowIdEqualsEmpty", {"--window-id="}, nullptr, StartKind::Invalid, 0, false, "\"\" is not a window"},
    {"WindowIdEqualsWord",
     {"--window-id=root"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--window-id: \"root\""},
    {"RootWithValue", {"--root=1"}, nullptr, StartKind::Invalid, 0, false, "--root takes no value"},
    {"GlowWithValue", {"--glow=off"}, nullptr, StartKind::Invalid, 0, false, "--glow takes no value"},
    {"NoMirrorsWithValue",
     {"/s", "-no-mirrors=1"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "-no-mirrors takes no"},
    {"NoBeforeAValueSwitch",
     {"--no-wedges"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unknown argument \"--no-wedges\""},
    {"NoBeforeRoot", {"--no-root"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"--no-root\""},
    {"NoTwice", {"--no-no-glow"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"--no-no-glow\""},
    {"WedgesEqualsOdd",
     {"--wedges=13"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--wedges: \"13\" is not a number"},
    {"WedgesEqualsEmpty", {"/s", "--wedges="}, nullptr, StartKind::Invalid, 0, false, "\"\" is not a number"},
    {"MonitorsEqualsWord",
     {"--monitors=all"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"all\" is not a choice"},
    {"CheckSettingsWithSettings",
     {"--check-settings", "--no-glow"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"--no-glow\" cannot go with \"--check-settings\""},
    {"CheckSettingsWithExtra",
     {"--check-settings", "now"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"now\""},
    {"LoneDash", {"-"}, nullptr, StartKind::Invalid, 0, false, "unknown argument \"-\""},
    {"RootWithExtra", {"--root", "-s"}, nullptr, StartKind::Invalid, 0, false, "unexpected argument \"-s\""},
    {"WindowIdMissing",
     {"--window-id"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--window-id needs the number"},
    {"RootTwice",
     {"--root", "--root"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"--root\""},
    {"RootBesideWindowIdTwice",
     {"--root", "--window-id", "5", "--root"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"--root\""},
    {"RootBesideWindowIdWithoutNumber",
     {"--root", "--window-id"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--window-id needs the number"},
    {"WindowIdBesideSaver",
     {"/s", "--window-id", "5"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument"},
    {"WindowIdNotANumber", {"-window-id", "root"}, nullptr, StartKind::Invalid, 0, false, "\"root\" is not"},
    {"DaemonWindowMalformed", {"--root"}, "0xZZ", StartKind::Invalid, 0, false, "XSCREENSAVER_WINDOW"},
    {"DaemonWindowEmpty", {}, "", StartKind::Invalid, 0, false, "XSCREENSAVER_WINDOW"},
    {"WedgesMissing",
     {"--wedges"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--wedges needs a number of wedges"},
    {"WedgesOdd",
     {"--wedges", "13"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"13\" is not a number of wedges"},
    {"WedgesTooFew",
     {"--root", "--wedges", "8"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"8\" is not a number"},
    {"WedgesTooMany", {"-wedges", "26"}, nullptr, StartKind::Invalid, 0, false, "\"26\" is not a number"},
    {"WedgesZero", {"--wedges", "0"}, nullptr, StartKind::Invalid, 0, false, "\"0\" is not a number"},
    {"WedgesNegative", {"--wedges", "-12"}, nullptr, StartKind::Invalid, 0, false, "\"-12\" is not a number"},
    {"WedgesPlus", {"--wedges", "+12"}, nullptr, StartKind::Invalid, 0, false, "\"+12\" is not a number"},
    {"WedgesLeadingZero",
     {"--wedges", "012"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"012\" is not a number"},
    {"WedgesWord", {"--wedges", "many"}, nullptr, StartKind::Invalid, 0, false, "\"many\" is not a number"},
    {"WedgesEmpty", {"--wedges", ""}, nullptr, StartKind::Invalid, 0, false, "\"\" is not a number"},
    {"WedgesThenSwitch",
     {"--wedges", "--root"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"--root\" is not a number"},
    {"SettingsWithWindowsSettings",
     {"/c", "--no-glow"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"--no-glow\" cannot go with \"/c\""},
    {"SettingsBeforePasswordChange",
     {"--wedges", "12", "/a"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"--wedges\" cannot go with \"/a\""},
    {"MonitorsMissing",
     {"/s", "--monitors"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--monitors needs a choice"},
    {"MonitorsWord",
     {"/s", "--monitors", "all"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "\"all\" is not a choice of monitors (each, span or main)"},
    {"MonitorsUpper", {"--root", "--monitors", "Span"}, nullptr, StartKind::Invalid, 0, false, "\"Span\""},
    {"SettingsThenWord",
     {"--no-glow", "now"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unexpected argument \"now\""},
    {"SettingsBesideUnknown",
     {"--no-glow", "--fast"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unknown argument \"--fast\""},
    {"UnknownAfterRoot",
     {"--root", "--shine"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "unknown argument \"--shine\""},
    {"SettingsDoNotExcuseAMissingWindow",
     {"--no-glow", "--window-id"},
     nullptr,
     StartKind::Invalid,
     0,
     false,
     "--window-id needs the number"},
    {"SettingsWithMalformedDaemonWindow",
     {"--no-glow"},
     "0xZZ",
     StartKind::Invalid,
     0,
     false,
     "XSCREENSAVER_WINDOW"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const StartCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Holds no state: a row is all that one test needs, so rows can be added or reordered freely.
class StartModeForms : public testing::TestWithParam<StartCase> {};

TEST_P(StartModeForms, ReadIntoTheirStartMode) {
    const StartCase& testCase = GetParam();
    // The daemon's window is handed in as a parameter, so a row can set it without touching the
    // environment of the test process.
    const StartMode mode = parseStartMode(testCase.arguments, testCase.saverWindow);
    EXPECT_EQ(mode.kind, testCase.kind);
    // Checked for Invalid rows too, which expect 0. In {"/p", "5", "6"} the 5 is a good window
    // number, yet the stray 6 makes the line invalid and the 5 must not come back with it.
    EXPECT_EQ(mode.window, testCase.window);
    // The same holds for the root flag: {"--root", "-s"} fails on its second argument and must
    // return with the flag false.
    EXPECT_EQ(mode.rootWindow, testCase.rootWindow);
    if (testCase.kind == StartKind::Invalid) {
        // Only a part is looked for, so the wording around it may change without touching the
        // table. On failure the whole message is printed.
        EXPECT_NE(mode.error.find(testCase.errorPart), std::string::npos) << mode.error;
    } else {
        // A start mode that is not Invalid carries no message. This matters where help overrides a
        // bad value: the complaint about 13 wedges must not linger beside StartKind::Help.
        EXPECT_EQ(mode.error, "");
    }
}

// Copies the rows into the suite, one test for each, named after the row.
INSTANTIATE_TEST_SUITE_P(Forms, StartModeForms, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// The outputs the wallpaper covers: those swaybg's -o names, in sway's order, or every one.
TEST(StartModeOutputs, AreTheOnesSwaybgsArgumentsName) {
    using Outputs = std::vector<std::string>;
    // Each row is a wallpaper line, so only the arguments and the expected names vary; the kind is
    // the same for the whole table.
    const struct {
        std::vector<std::string> arguments;
        // An empty list stands for every output, which is what "*" gives, and also a line without
        // -o. Names keep the order of the command line. A "*" that follows a name replaces it: -o
        // HEADLESS-1 and later -o * leave the list empty, not holding one name.
        Outputs outputs;
    } cases[] = {
        {{"--wallpaper"}, {}},
        {{"-o", "*", "-c", "#20c020"}, {}},
        {{"-o", "HEADLESS-2", "-c", "#000000"}, {"HEADLESS-2"}},
        {{"-o", "DP-1", "-i", "/a b.png", "-m", "fill", "-o", "HDMI-A-1", "-c", "#000000"},
         {"DP-1", "HDMI-A-1"}},
        {{"--wallpaper", "-o=eDP-1", "-m", "fill"}, {"eDP-1"}},
        // sway's line once "output * bg" follows a line for one output.
        {{"-o", "HEADLESS-1", "-c", "#0000ff", "-o", "*", "-c", "#0000ff"}, {}},
        {{"--no-glow", "-o", "DP-1", "--fps", "10", "-c", "#000000"}, {"DP-1"}},
    };
    for (const auto& testCase : cases) {
        // No daemon window is passed, since the arguments alone decide the outputs.
        const StartMode mode = parseStartMode(testCase.arguments, nullptr);
        // Also guards the meaning of -c: beside -o or --wallpaper it takes a colour, and reading
        // it as the settings switch would change the kind here. The error is printed because a
        // refused argument shows up as a wrong kind first.
        EXPECT_EQ(mode.kind, StartKind::Wallpaper) << mode.error;
        EXPECT_EQ(mode.outputs, testCase.outputs) << testCase.arguments[0] << " " << testCase.arguments[1];
    }
}

// The settings switches, alone (the keyboard-steered program) and beside every saver form.
struct SettingsCase {
    // Used as the test name, with the same limits as in StartCase: letters and digits, no
    // duplicates in the table.
    const char* name;
    std::vector<std::string> arguments;
    // Same role as in StartCase. A row with --no-glow and 0x400001 shows that a settings switch
    // does not keep the daemon's window from being used.
    const char* saverWindow;
    // Settings switches do not choose the kind. On their own they leave it at Program, and next to
    // /s, /p, --root or --wallpaper the form decides, whichever comes first on the line.
    StartKind kind;
    std::uintptr_t window;
    bool rootWindow;
    // Given in the order glow, mirrors, wedges: {false, true, 12} is glow off, mirrors on and
    // twelve wedges. It is the full result after the defaults are filled in, not just what the
    // switches named.
    SceneSettings settings;
};

// When a setting is named twice the last one counts: --no-glow --glow leaves glow on, --mirrors
// --no-mirrors leaves mirrors off, and --wedges 10 --wedges 20 gives 20. The word changing works
// as a value too, so it can undo an earlier count. Accepted counts here are even and run from 10
// to 24; the first table shows 8, 13 and 26 refused. One dash or two, and a value after a space or
// an equals sign, read the same.
const SettingsCase kSettingsCases[] = {
    {"NoArgumentsAreTheDefaults", {}, nullptr, StartKind::Program, 0, false, {true, true, kChangingWedges}},
    {"NoGlowAlone", {"--no-glow"}, nullptr, StartKind::Program, 0, false, {false, true, kChangingWedges}},
    {"NoMirrorsAlone",
     {"--no-mirrors"},
     nullptr,
     StartKind::Program,
     0,
     false,
     {true, false, kChangingWedges}},
    {"WedgesAlone", {"--wedges", "24"}, nullptr, StartKind::Program, 0, false, {true, true, 24}},
    {"WedgesEquals", {"--wedges=24"}, nullptr, StartKind::Program, 0, false, {true, true, 24}},
    {"WedgesChangingAfterACount",
     {"--wedges", "20", "--wedges", "changing"},
     nullptr,
     StartKind::Program,
     0,
     false,
     {true, true, kChangingWedges}},
    {"LastOfEachPolarityCounts",
     {"--no-glow", "--glow", "--mirrors", "--no-mirrors"},
     nullptr,
     StartKind::Program,
     0,
     false,
     {true, false, kChangingWedges}},
    {"SingleDashesWithEquals",
     {"-wedges=12", "-root", "-no-glow"},
     nullptr,
     StartKind::Preview,
     0,
     true,
     {false, true, 12}},
    {"SingleDashes",
     {"-no-mirrors", "-wedges", "12", "-no-glow"},
     nullptr,
     StartKind::Program,
     0,
     false,
     {false, false, 12}},
    {"LastWedgesCounts",
     {"--wedges", "10", "--wedges", "20"},
     nullptr,
     StartKind::Program,
     0,
     false,
     {true, true, 20}},
    {"RootThenAll",
     {"--root", "--no-glow", "--no-mirrors", "--wedges", "10"},
     nullptr,
     StartKind::Preview,
     0,
     true,
     {false, false, 10}},
    {"SettingsBeforeRoot",
     {"--wedges", "16", "-root"},
     nullptr,
     StartKind::Preview,
     0,
     true,
     {true, true, 16}},
    {"RootWithDaemonWindow",
     {"--root", "--wedges", "22"},
     "0x2a00003",
     StartKind::Preview,
     0x2a00003,
     false,
     {true, true, 22}},
    {"DaemonWindowWithSettingsAlone",
     {"--no-glow"},
     "0x400001",
     StartKind::Preview,
     0x400001,
     false,
     {false, true, kChangingWedges}},
    {"WindowIdThenSettings",
     {"--window-id", "0x600005", "--no-mirrors", "--wedges", "14"},
     nullptr,
     StartKind::Preview,
     0x600005,
     false,
     {true, false, 14}},
    {"PreviewOfTheDaemonsLine",
     {"--root", "--no-mirrors", "--wedges", "18", "--window-id", "0x800D5F"},
     nullptr,
     StartKind::Preview,
     0x800D5F,
     false,
     {true, false, 18}},
    {"SettingsThenWindowId",
     {"--no-glow", "-window-id", "123"},
     nullptr,
     StartKind::Preview,
     123,
     false,
     {false, true, kChangingWedges}},
    // swayidle's and MATE's command lines: the Windows saver's switch with the settings beside it.
    {"WindowsSaverThenWedges",
     {"/s", "--wedges", "24"},
     nullptr,
     StartKind::Saver,
     0,
     false,
     {true, true, 24}},
    {"SettingsBeforeWindowsSaver",
     {"--no-mirrors", "--no-glow", "-S"},
     nullptr,
     StartKind::Saver,
     0,
     false,
     {false, false, kChangingWedges}},
    {"WindowsSaverWithEveryForm",
     {"/s", "--glow", "--no-mirrors", "--wedges=16", "--monitors=main"},
     nullptr,
     StartKind::Saver,
     0,
     false,
     {true, false, 16}},
    {"WindowsPreviewWithSettings",
     {"/p", "5", "--wedges", "10"},
     nullptr,
     StartKind::Preview,
     5,
     false,
     {true, true, 10}},
    {"WallpaperWithSettings",
     {"--no-glow", "--wallpaper", "--wedges", "12"},
     nullptr,
     StartKind::Wallpaper,
     0,
     false,
     {false, true, 12}},
};

// A separate overload is needed because the lookup goes by the parameter's type; the one for
// StartCase does not apply.
void PrintTo(const SettingsCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// The plain tests further down use this name as their suite too. They do not clash, because the
// instantiation prefix makes this one Switches/StartModeSettings, and GoogleTest wants a single
// fixture class only within one full suite name.
class StartModeSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(StartModeSettings, ReadBesideTheirStartMode) {
    const SettingsCase& testCase = GetParam();
    const StartMode mode = parseStartMode(testCase.arguments, testCase.saverWindow);
    // The parser's message is added because a refused switch would show here first, as Invalid
    // instead of the expected kind.
    EXPECT_EQ(mode.kind, testCase.kind) << mode.error;
    EXPECT_EQ(mode.window, testCase.window);
    EXPECT_EQ(mode.rootWindow, testCase.rootWindow);
    // The parsed switches hold only what the line named. Laying them over a default RunSettings
    // gives a full set: {"--wedges", "24"} changes wedges alone, while glow and mirrors stay on as
    // in the row without arguments.
    const SceneSettings settings = withChoices(RunSettings{}, mode.switches).scene;
    EXPECT_EQ(settings.glow, testCase.settings.glow);
    EXPECT_EQ(settings.mirrors, testCase.settings.mirrors);
    EXPECT_EQ(settings.wedges, testCase.settings.wedges);
}

INSTANTIATE_TEST_SUITE_P(Switches, StartModeSettings, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// A switch names only its own setting, so that the stored settings show through the rest.
TEST(StartModeSettings, SwitchesNameOnlyTheirOwnSettings) {
    // Names the monitors and nothing else, so that the three scene settings can be checked for
    // having no value.
    const StartMode mode = parseStartMode({"/s", "--monitors", "main"}, nullptr);
    EXPECT_EQ(mode.switches.monitors, MonitorChoice::Main);
    // Asks whether there is a value, not which one. A switch set filled with defaults would look
    // right on its own but would overwrite the stored settings once withChoices applies it.
    EXPECT_FALSE(mode.switches.glow.has_value());
    EXPECT_FALSE(mode.switches.mirrors.has_value());
    EXPECT_FALSE(mode.switches.wedges.has_value());
    // Glow, mirrors and wedges differ from the defaults and from what the lines below ask for, so
    // a setting that falls back to its default instead of the stored value is noticed.
    RunSettings stored{SceneSettings{false, false, 16}, MonitorChoice::Span};
    // Only --wedges is named: the count goes from 16 to 24, while glow off, mirrors off and Span
    // must come through from stored.
    const RunSettings run =
        withChoices(stored, parseStartMode({"--root", "--wedges", "24"}, nullptr).switches);
    EXPECT_FALSE(run.scene.glow);
    EXPECT_FALSE(run.scene.mirrors);
    EXPECT_EQ(run.scene.wedges, 24);
    // The monitor choice lies outside the scene settings, so it is checked separately; losing it
    // would not show in run.scene.
    EXPECT_EQ(run.monitors, MonitorChoice::Span);
    // Both ways: a switch turns on what is stored off, and makes a stored count changing again.
    const RunSettings turnedOn = withChoices(
        stored,
        parseStartMode({"/s", "--glow", "--mirrors", "--wedges", "changing", "--monitors=each"}, nullptr)
            .switches);
    EXPECT_TRUE(turnedOn.scene.glow);
    EXPECT_TRUE(turnedOn.scene.mirrors);
    // The word changing has to be kept as a chosen value. If the parser treated it as no choice at
    // all, the stored 16 would remain.
    EXPECT_EQ(turnedOn.scene.wedges, kChangingWedges);
    EXPECT_EQ(turnedOn.monitors, MonitorChoice::Each);
    // These are the three accepted words, in lower case only: the first table has all and Span
    // refused. The switch stands before /s here, so the order is covered as well.
    for (const char* word : {"each", "span", "main"}) {
        EXPECT_TRUE(parseStartMode({"--monitors", word, "/s"}, nullptr).switches.monitors.has_value())
            << word;
    }
    // One dash works as well as two, and the choice is kept when the form that uses it comes
    // later.
    EXPECT_EQ(parseStartMode({"-monitors", "span", "-root"}, nullptr).switches.monitors, MonitorChoice::Span);
}

// Every saver form reads what is stored; the program on its own, /c and /a read nothing.
TEST(StartModeSettings, EverySaverFormReadsTheStoredSettings) {
    // The lines cover the saver, preview, root and wallpaper forms, swaybg's arguments included.
    // {"/s", "--no-glow"} belongs here because naming one setting must not stop the others from
    // being read from the store.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"/s"},
                                               {"-S"},
                                               {"/p:1234"},
                                               {"--root"},
                                               {"--window-id", "5"},
                                               {"/s", "--no-glow"},
                                               {"--wallpaper"},
                                               {"-o", "*", "-c", "#000000"}}) {
        // The check takes the whole StartMode, not the arguments, so a line that parses to the
        // wrong kind fails here too. The arguments are printed since the loop has no row names.
        EXPECT_TRUE(readsStoredSettings(parseStartMode(arguments, nullptr)))
            << testing::PrintToString(arguments);
    }
    // A line without arguments counts as a saver form when the daemon supplies a window. The same
    // line without that window is in the list below.
    EXPECT_TRUE(readsStoredSettings(parseStartMode({}, "0x400001")));
    // {"--no-glow"} is the counterpart of {"/s", "--no-glow"} above: alone it starts the program,
    // which runs on defaults and switches. {"1234"} also starts the program, since a leading word
    // is passed over.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{}, {"/c"}, {"/a"}, {"--no-glow"}, {"--help"}, {"1234"}}) {
        EXPECT_FALSE(readsStoredSettings(parseStartMode(arguments, nullptr)))
            << testing::PrintToString(arguments);
    }
}

// Only cuts the line into pieces. It does not interpret switches, so its results are what
// parseStartMode would take as arguments.
TEST(CommandLine, SplitsAtBlanksAsWindowsHostsWriteIt) {
    // A null line is allowed and gives no arguments, so a caller need not check before the call.
    EXPECT_EQ(splitCommandLine(nullptr), std::vector<std::string>{});
    EXPECT_EQ(splitCommandLine(""), std::vector<std::string>{});
    // Spaces and tabs both separate, and a run of them makes no empty argument. An empty piece at
    // the front would matter, because the parser decides on the first argument.
    EXPECT_EQ(splitCommandLine("  \t "), std::vector<std::string>{});
    // The window number stays a separate argument; joining it to /p is the parser's work, which
    // accepts both this form and /p:1234.
    EXPECT_EQ(splitCommandLine("/p 1234"), (std::vector<std::string>{"/p", "1234"}));
    // Blanks at either end are dropped, and the colon is no separator: /c:99 arrives whole.
    EXPECT_EQ(splitCommandLine(" /c:99\t"), (std::vector<std::string>{"/c:99"}));
    // The case is left as written. The parser is the one that accepts capitals, as the rows with
    // -S, -P, /C and /A show.
    EXPECT_EQ(splitCommandLine("/S"), (std::vector<std::string>{"/S"}));
}

}  // namespace
