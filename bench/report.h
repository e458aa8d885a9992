// The benchmark's tables on standard output.
#pragma once

#include <string>
#include <vector>

#include "frame_bench.h"
#include "instruction_share.h"
#include "monitor_bench.h"
#include "snapshot_bench.h"
#include "startup_bench.h"

// Gathers the results of the benchmark's separate measurements, so printReport takes them all
// through one const reference. A fresh report has no variants, monitors or snapshots, no counted
// allocations and zero seconds.
struct BenchReport {
    std::string machine;
    std::string renderer;
    std::string loadBefore;
    std::string loadAfter;
    std::vector<VariantResult> variants;
    std::vector<MonitorResult> monitors;
    std::vector<SnapshotResult> snapshots;
    std::vector<InstructionShare> instructions;
    std::string instructionProblem;
    StartupResult startup;
    std::string startupProblem;
    bool allocationsCounted = false;
    double seconds = 0.0;
};

void printReport(const BenchReport& report);
