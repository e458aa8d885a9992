// Prismhollow's benchmark: where each frame's time goes at six screen sizes, the program's frame
// against the straightforward drawing of the same frame (its cost and how far its picture is),
// several monitors against one, the program's share of a frame's instructions, heap allocations
// per frame, snapshots, start-up and the F1 rebuild.
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "alloc_counter.h"
#include "app/platform/platform.h"
#include "app/platform/platform_testing.h"
#include "common/gl.h"
#include "frame_bench.h"
#include "instruction_share.h"
#include "monitor_bench.h"
#include "report.h"
#include "snapshot_bench.h"
#include "startup_bench.h"

namespace {

struct Options {
    bool quick = false;
    int width = 0;  // one size of the caller's choice instead of the standard six
    int height = 0;
    bool frames = true;
    bool monitors = true;
    bool snapshots = true;
    bool instructions = true;
    bool startup = true;
};

struct ScreenSize {
    int width;
    int height;
};

// The previews first (the Windows one, a settings dialog's, the paced run's screen), a small
// screen, then the three sizes of real screens; --quick measures 1280x720 alone.
constexpr ScreenSize kSizes[] = {{152, 112}, {320, 240}, {640, 480}, {1280, 720}, {1920, 1080}, {3840, 2160}};
constexpr ScreenSize kQuickSize = {1280, 720};
// Configurations 0 and 7 of the eight: 10 and 24 wedges.
constexpr int kWedgeIndices[] = {0, 7};
constexpr int kStartupRuns = 5;
constexpr int kSnapshotRepeats = 3;

std::string firstLineStartingWith(const char* path, const char* prefix) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return line;
        }
    }
    return "";
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen, tasks;
    in >> one >> five >> fifteen >> tasks;
    return one + " " + five + " " + fifteen + " " + tasks;
}

std::string machineDescription() {
    std::string cpu = firstLineStartingWith("/proc/cpuinfo", "model name");
    const std::size_t colon = cpu.find(':');
    cpu = colon == std::string::npos ? "unknown CPU" : cpu.substr(colon + 2);
    utsname system{};
    uname(&system);
    return cpu + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, " + system.sysname +
           " " + system.release;
}

std::string rendererDescription() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string text = renderer != nullptr ? renderer : "unknown renderer";
    text += ", OpenGL ";
    text += version != nullptr ? version : "?";
    const char* threads = std::getenv("LP_NUM_THREADS");
    text += threads != nullptr ? std::string(", LP_NUM_THREADS=") + threads
                               : ", rasteriser threads: driver default";
    return text;
}

std::string selfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::vector<Variant> variantsToMeasure() {
    std::vector<Variant> variants;
    for (int wedgeIndex : kWedgeIndices) {
        for (bool glow : {true, false}) {
            for (bool mirrors : {true, false}) {
                variants.push_back({wedgeIndex, glow, mirrors});
            }
        }
    }
    return variants;
}

// Where the paced run finds the program's own frame-rate sample in its memory: offsets of the
// scene's fields, which the program's build shares with this one.
int printLayout() {
    std::printf("fps %zu\nlastSampleTime %zu\nsleepMs %zu\nwidth %zu\nheight %zu\ncurrentWedgeIndex %zu\n",
                offsetof(Kaleidoscope, fps), offsetof(Kaleidoscope, lastSampleTime),
                offsetof(Kaleidoscope, sleepMs), offsetof(Kaleidoscope, width),
                offsetof(Kaleidoscope, height), offsetof(Kaleidoscope, currentWedgeIndex));
    return 0;
}

int runBenchmark(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    BenchReport report;
    report.machine = machineDescription();
    report.loadBefore = loadAverage();
    report.allocationsCounted = allocationCountingAvailable();
    const std::string self = selfPath();

    // Snapshots go to the current directory; give them one of their own.
    std::error_code error;
    const std::filesystem::path home = std::filesystem::current_path(error);
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("prism_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(scratch, error);
    std::filesystem::current_path(scratch, error);

    if (options.startup) {
        std::fprintf(stderr, "start-up and rebuild...\n");
        report.startup = measureStartup(self, options.quick ? 1 : kStartupRuns, &report.startupProblem);
    } else {
        report.startupProblem = "skipped";
    }

    useSteppedClock();
    FrameBudget budget;
    std::vector<ScreenSize> sizes(std::begin(kSizes), std::end(kSizes));
    if (options.width > 0) {
        sizes = {{options.width, options.height}};
    } else if (options.quick) {
        sizes = {kQuickSize};
    }
    for (const ScreenSize& size : sizes) {
        if (!options.frames && !options.snapshots) {
            continue;
        }
        SceneRig rig(size.width, size.height);
        if (!rig.ready()) {
            std::fprintf(stderr, "no GL context or scene at %dx%d\n", size.width, size.height);
            return 1;
        }
        if (report.renderer.empty()) {
            report.renderer = rendererDescription();
        }
        // Fewer frames where each costs more; the stretch of scene time they cover stays the same.
        const int pixels = size.width * size.height;
        budget.frames = options.quick ? 6 : pixels <= 1280 * 720 ? 32 : pixels <= 1920 * 1080 ? 16 : 8;
        for (const Variant& variant : options.frames ? variantsToMeasure() : std::vector<Variant>{}) {
            std::fprintf(stderr, "%dx%d, configuration %d, glow %d, mirrors %d...\n", size.width, size.height,
                         variant.wedgeIndex + 1, variant.glow ? 1 : 0, variant.mirrors ? 1 : 0);
            report.variants.push_back(runVariant(rig, variant, budget));
        }
        std::fprintf(stderr, "%dx%d snapshots...\n", size.width, size.height);
        report.snapshots.push_back(runSnapshot(rig, {kWedgeIndices[1], true, true}, kSnapshotRepeats));
    }

    // Several monitors only at the standard sizes, which they are made of.
    if (options.monitors && options.width == 0) {
        budget.frames = options.quick ? 4 : 16;
        report.monitors = runMonitorCases(standardMonitorCases(), {kWedgeIndices[0], true, true}, budget);
    }

    if (options.instructions) {
        std::fprintf(stderr, "instruction counts under callgrind (a minute or two)...\n");
        report.instructions = measureInstructionShares(self, &report.instructionProblem);
    } else {
        report.instructionProblem = "skipped";
    }

    std::filesystem::current_path(home, error);
    std::filesystem::remove_all(scratch, error);
    report.loadAfter = loadAverage();
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printReport(report);
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: prism_bench [--quick] [--size WxH] [--no-callgrind] [--only "
                 "frames|monitors|snapshots|instructions|startup] [--on-display]\n"
                 "       prism_bench --layout\n");
}

int dispatch(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--instructions-child") == 0) {
        return runInstructionChild();
    }
    if (argc >= 4 && std::strcmp(argv[1], "--startup-child") == 0) {
        return runStartupChild(std::atoll(argv[2]), std::atoi(argv[3]));
    }
    if (argc >= 2 && std::strcmp(argv[1], "--layout") == 0) {
        return printLayout();
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.quick = true;
            options.instructions = false;
        } else if (argument == "--no-callgrind") {
            options.instructions = false;
        } else if (argument == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0) {
            ++i;
        } else if (argument == "--only" && i + 1 < argc) {
            const std::string part = argv[++i];
            options.frames = part == "frames";
            options.monitors = part == "frames" || part == "monitors";
            options.snapshots = part == "frames" || part == "snapshots";
            options.instructions = part == "instructions";
            options.startup = part == "startup";
            if (!options.monitors && !options.snapshots && !options.instructions && !options.startup) {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    return runBenchmark(options);
}

}  // namespace

int main(int argc, char** argv) {
    // A GL context without a display, as the tests have; message boxes are recorded, not shown.
    // --on-display, last, measures real windows of the session's display instead.
    if (argc >= 2 && std::strcmp(argv[argc - 1], "--on-display") == 0) {
        --argc;
    } else {
        useDisplaylessVideo();
    }
    captureMessageBoxes(true);
    const int status = dispatch(argc, argv);
    shutdownPlatform();
    return status;
}
