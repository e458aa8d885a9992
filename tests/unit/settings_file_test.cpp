// The settings file read from real files: every setting and its words, and every way a file can
// be wrong, which leaves the settings it cannot give at their defaults and says which line it
// left out; and the check that says all of it.
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_check.h"

namespace {

// A directory of its own for each test, removed with everything in it.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/prismhollow-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        // Just a name so far: nothing exists here until a test calls write() or makes a directory,
        // pipe or link in its place.
        path = directory + "/prismhollow.conf";
    }
    void TearDown() override {
        // The unreadable case ends with the file at mode 0. The result goes unchecked because a
        // test may also end with nothing at this path.
        chmod(path.c_str(), 0600);
        const std::string command = "rm -rf '" + directory + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Replaces whatever the file held before. The stream closes on return, so the text is complete
    // on disk before a read follows. Taking a std::string lets the text contain NUL bytes.
    void write(const std::string& text) {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    // Reads the file over a default RunSettings, so a setting the file does not give shows its
    // default. The messages are cleared first, which lets a test call this repeatedly and count
    // those of the latest read alone.
    RunSettings read() {
        ignored.clear();
        return withChoices(RunSettings{}, readSettingsFile(path, ignored));
    }
    // The messages, one a line, for failure output.
    std::string said() const {
        std::string all;
        for (const std::string& message : ignored) {
            all += message + "\n";
        }
        return all;
    }

    std::string directory;
    std::string path;
    std::vector<std::string> ignored;
};

// One file text, the settings expected from it, and the start of the message expected, if there is
// one. A row can provoke one message at most, because the test demands exactly one whenever
// `message` is not empty.
struct FileCase {
    const char* name;
    const char* text;
    bool glow;
    bool mirrors;
    std::int32_t wedges;
    MonitorChoice monitors;
    // What the one message says of the line left out ("" for none): "LINE: words".
    const char* message;
};

void PrintTo(const FileCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

constexpr MonitorChoice kEach = MonitorChoice::Each;

const FileCase kFiles[] = {
    {"Empty", "", true, true, kChangingWedges, kEach, ""},
    {"Everything", "glow = off\nmirrors = off\nwedges = 24\nmonitors = span\n", false, false, 24,
     MonitorChoice::Span, ""},
    {"EverythingOn", "glow=on\nmirrors=on\nwedges=changing\nmonitors=each", true, true, kChangingWedges,
     kEach, ""},
    {"CommentsBlanksAndSpaces", "# mine\n\n   \t\n  wedges\t=  10   # the fewest\nmonitors = main\r\n", true,
     true, 10, MonitorChoice::Main, ""},
    {"ValuesInAnyCase", "glow = Off\nmirrors = OFF\nwedges = Changing\nmonitors = Span\n", false, false,
     kChangingWedges, MonitorChoice::Span, ""},
    {"CountAfterChangingInCapitals", "wedges = CHANGING\nwedges = 16\nmirrors = On\n", true, true, 16, kEach,
     ""},
    {"LastLineCounts", "wedges = 12\nwedges = 20\n", true, true, 20, kEach, ""},
    {"UnknownKey", "glow = off\nspeed = 3\nwedges = 14\n", false, true, 14, kEach,
     ":2: unknown setting \"speed\""},
    {"KeyInCapitals", "Glow = off\n", true, true, kChangingWedges, kEach, ":1: unknown setting \"Glow\""},
    {"BadOnOff", "mirrors = no\nglow = off\n", false, true, kChangingWedges, kEach,
     ":1: \"no\" is not a value of mirrors (on or off)"},
    {"OddWedges", "wedges = 13\n", true, true, kChangingWedges, kEach, ":1: \"13\" is not a value of wedges"},
    {"WedgesOutOfRange", "\n\nwedges = 26\n", true, true, kChangingWedges, kEach,
     ":3: \"26\" is not a value"},
    {"BadMonitors", "monitors = all\nmirrors = off", true, false, kChangingWedges, kEach,
     ":1: \"all\" is not a value of monitors"},
    {"EmptyValue", "glow =\n", true, true, kChangingWedges, kEach, ":1: \"\" is not a value of glow"},
    {"NoEquals", "glow off\nwedges = 16\n", true, true, 16, kEach, ":1: no \"=\" in \"glow off\""},
    {"ControlCharactersShownSafely", "glow = o\x1b[2Jn\n", true, true, kChangingWedges, kEach,
     ":1: \"o?[2Jn\" is not a value of glow"},
    {"LongLine",
     "wedges = 18\nglow = off                                                                      "
     "                                                                                          "
     "                                      #\n",
     true, true, 18, kEach, ":2: longer than 200 characters"},
};

// SettingsFileTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SettingsFiles : public SettingsFileTest, public testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFiles, GiveTheirSettingsAndSayWhatTheyLeaveOut) {
    const FileCase& testCase = GetParam();
    write(testCase.text);
    const RunSettings settings = read();
    EXPECT_EQ(settings.scene.glow, testCase.glow);
    EXPECT_EQ(settings.scene.mirrors, testCase.mirrors);
    EXPECT_EQ(settings.scene.wedges, testCase.wedges);
    EXPECT_EQ(settings.monitors, testCase.monitors);
    if (testCase.message[0] == '\0') {
        EXPECT_TRUE(ignored.empty()) << said();
    } else {
        // This has to be an ASSERT, since the lines below index the first message and must not run
        // when there is none.
        ASSERT_EQ(ignored.size(), 1u) << said();
        // rfind with position 0 can match at the very start alone, so this is a prefix test. For
        // UnknownKey the message must begin with the path followed by `:2: unknown setting
        // "speed"`; whatever follows is left open.
        EXPECT_EQ(ignored[0].rfind(path + testCase.message, 0), 0u) << said();
        EXPECT_NE(ignored[0].find("ignored"), std::string::npos) << said();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFiles, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

// Files that cannot be read as settings at all: the defaults, and at most one message.
TEST_F(SettingsFileTest, AFileThatCannotBeReadGivesTheDefaults) {
    // Reads whatever is at `path` now and expects all four defaults, with no message if `message`
    // is empty and otherwise exactly one. An ASSERT that fails in here leaves the lambda, not the
    // test, so the later cases still run.
    const auto expectDefaults = [this](const char* what, const char* message) {
        const RunSettings settings = read();
        EXPECT_TRUE(settings.scene.glow) << what;
        EXPECT_TRUE(settings.scene.mirrors) << what;
        EXPECT_EQ(settings.scene.wedges, kChangingWedges) << what;
        EXPECT_EQ(settings.monitors, kEach) << what;
        if (message[0] == '\0') {
            EXPECT_TRUE(ignored.empty()) << what << ": " << said();
        } else {
            ASSERT_EQ(ignored.size(), 1u) << what << ": " << said();
            // No line number stands between the path and the words, because the message is about
            // the file as a whole.
            EXPECT_NE(ignored[0].find(path + ": " + message), std::string::npos) << what << ": " << said();
        }
    };

    // Must come first, while SetUp has left nothing at the path.
    expectDefaults("missing", "");

    // The length is given because the text holds a NUL, at which a plain C string would end after
    // 11 bytes. The 28 bytes are 11 for the glow line, 1 for the NUL, 12 for the wedges line and 4
    // for the rest. The glow line is well formed, yet glow must stay on: one such byte rejects the
    // whole file.
    write(std::string("glow = off\n\0wedges = 24\n\x89PNG", 28));
    expectDefaults("binary", "not a text file");

    // Each kind of object needs the name free, so the previous one is removed before the next is
    // made.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    expectDefaults("a directory", "cannot be read (a directory, not a file)");
    ASSERT_EQ(rmdir(path.c_str()), 0);

    // Opened for reading, a pipe without a writer would wait for one.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    expectDefaults("a pipe", "cannot be read (not a plain file)");
    ASSERT_EQ(unlink(path.c_str()), 0);

    // Following this link never arrives anywhere, so opening it fails. The system's own wording of
    // the reason is left out of the expected text.
    ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
    expectDefaults("a link to itself", "cannot be read (");
    ASSERT_EQ(unlink(path.c_str()), 0);

    // Root reads any file whatever its mode.
    if (geteuid() != 0) {
        write("glow = off\n");
        // Nothing restores the mode here; TearDown does.
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        expectDefaults("unreadable", "cannot be read (Permission denied)");
    }
}

// The file has one good line at the start, filler up to 1 MiB, and another good line after it. The
// first must count and the last must not. A filler line has 24 bytes, so about 2730 of them fit
// into 64 KiB, and without a limit each would add its own message.
TEST_F(SettingsFileTest, AHugeFileIsReadOnlyToItsBoundAndSaysLittle) {
    std::string text = "mirrors = off\n";
    while (text.size() < 1024 * 1024) {
        text += "this line is no setting\n";
    }
    text += "glow = off\n";
    write(text);
    const RunSettings settings = read();
    EXPECT_FALSE(settings.scene.mirrors);
    EXPECT_TRUE(settings.scene.glow) << "a line beyond the bound was read";
    // One message for the size, ten for lines, one for the rest.
    ASSERT_EQ(ignored.size(), 12u) << said();
    EXPECT_NE(ignored[0].find("longer than 64 KiB"), std::string::npos) << said();
    EXPECT_NE(ignored[1].find(":2: no \"=\""), std::string::npos) << said();
    EXPECT_NE(ignored[11].find("more lines ignored"), std::string::npos) << said();
}

// The check of /c and --check-settings: each line the file says something on, in its order, then
// what every saver form starts with and where each setting comes from; status 1 for a line ignored.
TEST_F(SettingsFileTest, TheCheckSaysEveryLineAndWhatIsInEffect) {
    write(
        "# mine\nglow = Off\nwedges = 13\nMonitors = span\nmonitors = MAIN\n\nwedges = 18 # even\n"
        "fps = 145\nfps = 60\n");
    std::string report;
    EXPECT_EQ(checkSettingsFile(path, report), 1);
    EXPECT_EQ(
        report,
        "The settings file " + path + ":\n" + path + ":2: glow = off\n" + path +
            ":3: \"13\" is not a value of wedges (changing, or 10, 12, 14, 16, 18, 20, 22 or 24); ignored\n" +
            path + ":4: unknown setting \"Monitors\"; ignored\n" + path + ":5: monitors = main\n" + path +
            ":7: wedges = 18\n" + path +
            ":8: \"145\" is not a value of fps (a whole number from 5 to 144); ignored\n" + path +
            ":9: fps = 60\n"
            "Every saver form starts with these, unless a switch beside it says otherwise:\n"
            "  glow = off          (line 2)\n"
            "  mirrors = on        (the default)\n"
            "  wedges = 18         (line 7)\n"
            "  monitors = main     (line 5)\n"
            "  fps = 60            (line 9)\n"
            "A line is \"key = value\": glow and mirrors on or off, wedges changing or 10, 12, ... 24,\n"
            "monitors each, span or main, fps 5 to 144; values in any case, \"#\" starts a comment. The\n"
            "monitors setting counts for \"prismhollow /s\": X11 daemons start a saver for each monitor\n"
            "themselves.\n");

    write("mirrors = OFF\nglow = on\n");
    // `report` still holds the previous text here. The calls below that expect a certain beginning
    // rely on the check replacing it and not appending.
    EXPECT_EQ(checkSettingsFile(path, report), 0) << report;
    EXPECT_NE(report.find(path + ":1: mirrors = off\n" + path + ":2: glow = on\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("  mirrors = off       (line 1)\n"), std::string::npos) << report;

    ASSERT_EQ(unlink(path.c_str()), 0);
    // A missing file is no error: the status is 0 and the defaults are listed. Something at the
    // path that cannot be read, like the directory below, gives 1.
    EXPECT_EQ(checkSettingsFile(path, report), 0) << report;
    EXPECT_EQ(report.rfind("There is no settings file " + path + "\n", 0), 0u) << report;
    EXPECT_NE(report.find("  wedges = changing   (the default)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("  fps = 30            (the default)\n"), std::string::npos) << report;

    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(checkSettingsFile(path, report), 1) << report;
    EXPECT_NE(report.find(path + ": cannot be read (a directory, not a file)"), std::string::npos) << report;
    ASSERT_EQ(rmdir(path.c_str()), 0);

    // An empty path is what settingsFilePath gives when neither variable can be used, as in the
    // NoHome row below.
    EXPECT_EQ(checkSettingsFile("", report), 0) << report;
    EXPECT_EQ(report.rfind("No settings file: ", 0), 0u) << report;
}

// A null `configHome` or `home` stands for a variable that is not set, as getenv reports it. An
// empty `path` means that no place for the file could be found.
struct PathCase {
    const char* name;
    const char* configHome;
    const char* home;
    const char* path;
};

// An empty or relative config home is passed over in favour of `.config` under the home directory:
// "conf" with "/home/a" gives a path under /home/a/.config. A relative home is not used either,
// which leaves the result empty. An absolute config home is enough without a home.
TEST(SettingsFilePath, FollowsXdgConfigHomeThenHome) {
    const PathCase cases[] = {
        {"ConfigHome", "/home/a/conf", "/home/a", "/home/a/conf/prismhollow/prismhollow.conf"},
        {"NoConfigHome", nullptr, "/home/a", "/home/a/.config/prismhollow/prismhollow.conf"},
        {"EmptyConfigHome", "", "/home/a", "/home/a/.config/prismhollow/prismhollow.conf"},
        {"RelativeConfigHome", "conf", "/home/a", "/home/a/.config/prismhollow/prismhollow.conf"},
        {"NoHome", nullptr, nullptr, ""},
        {"RelativeHome", nullptr, "home", ""},
        {"ConfigHomeWithoutHome", "/etc/x", nullptr, "/etc/x/prismhollow/prismhollow.conf"},
    };
    for (const PathCase& testCase : cases) {
        EXPECT_EQ(settingsFilePath(testCase.configHome, testCase.home), testCase.path) << testCase.name;
    }
}

}  // namespace
