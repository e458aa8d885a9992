// The callgrind side of the benchmark: the child that draws under callgrind, and the reading of
// its dumps into instructions per frame, split by whose code ran.
#include "instruction_share.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "child_process.h"
#include "common/gl.h"
#include "scene/scene_state.h"
#include "support/reference_frame.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define PRISM_BENCH_HAVE_CALLGRIND 1
#else
#define PRISM_BENCH_HAVE_CALLGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

namespace {

std::string variantLabel(const char* who, int wedgeCount, const Variant& variant) {
    char label[96];
    std::snprintf(label, sizeof label, "%s wedges=%d glow=%d mirrors=%d", who, wedgeCount,
                  variant.glow ? 1 : 0, variant.mirrors ? 1 : 0);
    return label;
}

void collectedProgramFrame(Kaleidoscope& scene) {
    CALLGRIND_TOGGLE_COLLECT;
    scene.renderFrame();
    glFinish();
    CALLGRIND_TOGGLE_COLLECT;
}

void collectedReferenceFrame(const FrameCalls& calls) {
    CALLGRIND_TOGGLE_COLLECT;
    emitFrameCalls(calls);
    glFinish();
    CALLGRIND_TOGGLE_COLLECT;
}

// ---- Reading callgrind's output -------------------------------------------------------------

// Whose code a function is, by the source file callgrind names for it.
enum class Owner { Program, ReferenceLoop, Other };

// Instructions of one dump, by whose code ran them.
struct DumpCounts {
    std::string label;
    double total = 0.0;
    double program = 0.0;
    double referenceLoop = 0.0;
    std::map<std::string, double> programByFunction;
};

Owner ownerOf(const std::string& file) {
    const std::string root = std::string(PRISM_SOURCE_DIR) + "/";
    if (file.rfind(root, 0) != 0) {
        return Owner::Other;
    }
    const std::string relative = file.substr(root.size());
    if (relative.rfind("tests/support/reference_frame.", 0) == 0) {
        return Owner::ReferenceLoop;
    }
    if (relative.rfind("bench/", 0) == 0 || relative.rfind("tests/", 0) == 0) {
        return Owner::Other;  // the benchmark's own scaffolding: clock readings, the allocation counter
    }
    return Owner::Program;
}

// The C, C++ and maths runtime: what a function's own code calls for std::cos and the like.
bool isRuntimeLibrary(const std::string& object) {
    const std::string name = std::filesystem::path(object).filename().string();
    for (const char* prefix : {"libm.so", "libc.so", "libstdc++.so", "libgcc_s.so"}) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Callgrind compresses repeated names: "(12) name" defines number 12 and "(12)" refers back to it.
std::string expandName(const std::string& text, std::map<std::string, std::string>* names) {
    if (text.empty() || text[0] != '(') {
        return text;
    }
    const std::size_t close = text.find(')');
    if (close == std::string::npos) {
        return text;
    }
    const std::string id = text.substr(0, close + 1);
    std::string name = text.substr(close + 1);
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    if (!name.empty()) {
        (*names)[id] = name;
        return name;
    }
    return (*names)[id];
}

// The last number of a cost line is its instruction count, the only event collected.
double lineCost(const std::string& line) {
    const std::size_t space = line.find_last_of(' ');
    return std::strtod(line.c_str() + (space == std::string::npos ? 0 : space + 1), nullptr);
}

bool startsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

void addCost(Owner owner, const std::string& function, double cost, DumpCounts* counts) {
    if (owner == Owner::Program) {
        counts->program += cost;
        counts->programByFunction[function] += cost;
    } else if (owner == Owner::ReferenceLoop) {
        counts->referenceLoop += cost;
    }
}

// A function's self cost goes to its owner, and so does the inclusive cost of its calls into the
// runtime libraries; its calls into the GL libraries are the driver's.
bool readDump(const std::string& path, DumpCounts* counts) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::map<std::string, std::string> objects;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> functions;
    std::string object;
    std::string file;
    std::string function;
    Owner owner = Owner::Other;
    std::string calledObject;
    bool callCostNext = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        if (callCostNext) {
            callCostNext = false;
            if (isRuntimeLibrary(calledObject)) {
                addCost(owner, function, lineCost(line), counts);
            }
            calledObject = object;
        } else if (startsWith(line, "desc: Trigger: Client Request: ")) {
            counts->label = line.substr(std::strlen("desc: Trigger: Client Request: "));
        } else if (startsWith(line, "ob=")) {
            object = expandName(line.substr(3), &objects);
            calledObject = object;
        } else if (startsWith(line, "fl=")) {
            file = expandName(line.substr(3), &files);
        } else if (startsWith(line, "fi=") || startsWith(line, "fe=") || startsWith(line, "cfi=") ||
                   startsWith(line, "cfl=")) {
            expandName(line.substr(line.find('=') + 1), &files);  // inlined code stays with its function
        } else if (startsWith(line, "fn=")) {
            function = expandName(line.substr(3), &functions);
            owner = ownerOf(file);
            calledObject = object;
        } else if (startsWith(line, "cob=")) {
            calledObject = expandName(line.substr(4), &objects);
        } else if (startsWith(line, "cfn=")) {
            expandName(line.substr(4), &functions);
        } else if (startsWith(line, "calls=")) {
            callCostNext = true;
        } else if (startsWith(line, "totals:")) {
            counts->total = lineCost(line);
        } else if (std::isdigit(static_cast<unsigned char>(line[0])) != 0 || line[0] == '+' ||
                   line[0] == '-' || line[0] == '*') {
            addCost(owner, function, lineCost(line), counts);
        }
    }
    return counts->total > 0.0;
}

}  // namespace

std::vector<Variant> instructionVariants() {
    // The heaviest configuration, and the lightest, where the program's own share is largest.
    return {{7, true, true}, {0, false, false}};
}

int runInstructionChild() {
    useSteppedClock();
    SceneRig rig(kInstructionWidth, kInstructionHeight);
    if (!rig.ready()) {
        return 1;
    }
    Kaleidoscope& scene = rig.scene();
    for (const Variant& variant : instructionVariants()) {
        const int wedgeCount = scene.wedges[variant.wedgeIndex].wedgeCount;
        // Warm-up of both paths, so that one-off work of the driver (compiling shaders, growing its
        // buffers) falls outside the counts.
        std::vector<FrameCalls> warmUp(2);
        rig.restart(variant);
        for (FrameCalls& frame : warmUp) {
            rig.nextFrame();
            scene.renderFrame();
            glFinish();
            const MirrorWedge& drawn = wedgeTransition.inProgress ? transitionWedge : *scene.currentWedge;
            recordFrameCalls(scene, drawn, rig.scene().glowActive(), &frame);
        }
        for (const FrameCalls& frame : warmUp) {
            emitFrameCalls(frame);
            glFinish();
        }
        // One dump per frame, so that a rare piece of work the driver does now and then (it grows
        // or clears a buffer) shows as one odd frame, which the median leaves out.
        std::vector<FrameCalls> calls(kInstructionFrames);
        rig.restart(variant);
        for (FrameCalls& frame : calls) {
            rig.nextFrame();
            CALLGRIND_ZERO_STATS;
            collectedProgramFrame(scene);
            // The label must outlive the request, which reads it after the statement's temporaries.
            const std::string label = variantLabel("program", wedgeCount, variant);
            CALLGRIND_DUMP_STATS_AT(label.c_str());
            const MirrorWedge& drawn = wedgeTransition.inProgress ? transitionWedge : *scene.currentWedge;
            recordFrameCalls(scene, drawn, rig.scene().glowActive(), &frame);
        }
        for (const FrameCalls& frame : calls) {
            CALLGRIND_ZERO_STATS;
            collectedReferenceFrame(frame);
            const std::string label = variantLabel("reference", wedgeCount, variant);
            CALLGRIND_DUMP_STATS_AT(label.c_str());
        }
    }
    return 0;
}

std::vector<InstructionShare> measureInstructionShares(const std::string& self, std::string* problem) {
    std::vector<InstructionShare> shares;
    if (PRISM_BENCH_HAVE_CALLGRIND == 0) {
        *problem = "built without valgrind/callgrind.h";
        return shares;
    }
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("prism_bench_callgrind." + std::to_string(getpid()));
    std::filesystem::create_directories(directory, error);
    const std::string output = (directory / "callgrind.out").string();
    const std::string log = (directory / "valgrind.log").string();
    // Without worker threads the rasteriser runs inside the frame's own calls, where the counts
    // are collected; the instructions are the same work either way.
    const int status = runProgram({"valgrind", "--tool=callgrind", "--collect-atstart=no",
                                   "--callgrind-out-file=" + output, self, "--instructions-child"},
                                  {"LP_NUM_THREADS=0"}, log);
    if (status != 0) {
        *problem = status < 0 ? "valgrind could not be run" : "the run under callgrind failed; see " + log;
        return shares;
    }
    const std::vector<Variant> variants = instructionVariants();
    int dump = 0;
    for (const Variant& variant : variants) {
        std::vector<DumpCounts> program(kInstructionFrames);
        std::vector<DumpCounts> reference(kInstructionFrames);
        bool read = true;
        for (DumpCounts& counts : program) {
            read = readDump(output + "." + std::to_string(++dump), &counts) && read;
        }
        for (DumpCounts& counts : reference) {
            read = readDump(output + "." + std::to_string(++dump), &counts) && read;
        }
        if (!read) {
            *problem = "callgrind's dumps are missing or unreadable in " + directory.string();
            shares.clear();
            return shares;
        }
        // The frame with the median instruction count stands for each path.
        const auto byTotal = [](const DumpCounts& a, const DumpCounts& b) { return a.total < b.total; };
        std::sort(program.begin(), program.end(), byTotal);
        std::sort(reference.begin(), reference.end(), byTotal);
        const DumpCounts& programFrame = program[program.size() / 2];
        const DumpCounts& referenceFrame = reference[reference.size() / 2];
        InstructionShare share;
        share.label = programFrame.label;
        share.width = kInstructionWidth;
        share.height = kInstructionHeight;
        share.variant = variant;
        const std::size_t wedges = share.label.find("wedges=");
        share.wedgeCount = wedges == std::string::npos ? 0 : std::atoi(share.label.c_str() + wedges + 7);
        share.frames = kInstructionFrames;
        share.total = programFrame.total;
        share.program = programFrame.program;
        share.reference = referenceFrame.total;
        share.referenceLoop = referenceFrame.referenceLoop;
        for (const DumpCounts& counts : program) {
            share.frameTotals.push_back(counts.total);
        }
        for (const DumpCounts& counts : reference) {
            share.referenceTotals.push_back(counts.total);
        }
        std::vector<std::pair<std::string, double>> functions(programFrame.programByFunction.begin(),
                                                              programFrame.programByFunction.end());
        std::sort(functions.begin(), functions.end(),
                  [](const auto& a, const auto& b) { return a.second > b.second; });
        functions.resize(std::min<std::size_t>(functions.size(), 5));
        share.topFunctions = functions;
        shares.push_back(share);
    }
    std::filesystem::remove_all(directory, error);
    return shares;
}
