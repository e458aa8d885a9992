// How much of a frame's instruction count is the program's own code and how much the GL driver's,
// counted by callgrind on a real frame and on the straightforward drawing of the same frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene_rig.h"

struct InstructionShare {
    std::string label;
    int width = 0;
    int height = 0;
    Variant variant;
    int wedgeCount = 0;
    int frames = 0;
    // Instructions per frame, of the frame with the median count of each path.
    double total = 0.0;
    double program = 0.0;
    double reference = 0.0;
    double referenceLoop = 0.0;  // the reference's own code, outside the driver
    // Every frame's count, in increasing order, for each path.
    std::vector<double> frameTotals;
    std::vector<double> referenceTotals;
    // The program's own functions, most expensive first, with instructions per frame.
    std::vector<std::pair<std::string, double>> topFunctions;
};

// The variants and the frame size whose instructions the benchmark counts.
std::vector<Variant> instructionVariants();
constexpr int kInstructionWidth = 320;
constexpr int kInstructionHeight = 240;
constexpr int kInstructionFrames = 5;

// Runs inside callgrind: draws the variants' frames, program and reference, and dumps the counts
// of each frame as a separate part. Returns the process's exit status.
int runInstructionChild();

// Runs this executable under callgrind and reads its dumps. An empty result, with `problem` set,
// when valgrind is missing or the run failed.
std::vector<InstructionShare> measureInstructionShares(const std::string& self, std::string* problem);
