// Formatting of the benchmark's tables and of the check against its targets.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A fraction, not a percentage. The comparison is strict, so exactly 1% misses, and the target's
// text in printTargets spells out "1%" on its own and has to change with this value.
constexpr double kOwnShareLimit = 0.01;

// "median [interquartile range]" in a fixed-width cell.
std::string cell(const Summary& s, int decimals = 2) {
    char text[48];
    // A median of 12.3 with a spread of 0.5 becomes "12.30 [0.50]". The one precision serves both
    // numbers, and text beyond the buffer is cut off, not written past it.
    std::snprintf(text, sizeof text, "%.*f [%.*f]", decimals, s.median, decimals, s.spread());
    return text;
}

const char* onOff(bool value) {
    return value ? "on" : "off";
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

void printFrameParts(const BenchReport& report) {
    // The heading below reads the first variant, which an empty list does not have.
    if (report.variants.empty()) {
        return;
    }
    std::printf(
        "\nFrame parts, ms per frame, median [interquartile range], glFinish after each part; the program's\n"
        "own frame, its steps timed as it reports them; frames sampled evenly over %.0f s of scene time\n",
        report.variants.front().sceneSeconds);
    // The column widths here are repeated in the row format below, so a change to one needs the
    // same change in the other.
    std::printf("%-10s %6s %-4s %-7s %6s  %-14s %-14s %-15s %-16s %-16s %-16s\n", "size", "wedges", "glow",
                "mirrors", "frames", "clear+camera", "disc update", "glow capture", "figure", "glow overlay",
                "sum of parts");
    for (const VariantResult& r : report.variants) {
        // The strings from cell and sizeText are temporaries that live until the end of this
        // statement, long enough for printf. Their c_str() pointers must not be stored for later.
        std::printf("%-10s %6d %-4s %-7s %6d  %-14s %-14s %-15s %-16s %-16s %-16s\n",
                    sizeText(r.width, r.height).c_str(), r.wedgeCount, onOff(r.variant.glow),
                    onOff(r.variant.mirrors), r.frames, cell(r.clear).c_str(), cell(r.update, 3).c_str(),
                    cell(r.glowCapture).c_str(), cell(r.figure).c_str(), cell(r.glowOverlay).c_str(),
                    cell(r.partsTotal).c_str());
    }
}

// Prints one row per variant, then the notes that explain the columns, then a line for each
// variant whose largest difference stands out.
void printWholeFrames(const BenchReport& report) {
    if (report.variants.empty()) {
        return;
    }
    std::printf(
        "\nWhole frames against the straightforward drawing (reference: every disc in every copy through\n"
        "GL's matrices, twelve full-size glow layers), ms per frame, median [IQR]; ratios per frame pair,\n"
        "in wall-clock time and in the process's CPU time (all threads, the rasteriser's included)\n");
    // One format serves both heading lines and the rows, which keeps them aligned. All its fields
    // are strings, so numbers are turned into text before they reach it.
    const char* format = "%-10s %6s %-4s %-7s  %-16s %-16s %-16s %-16s %-14s %-14s %-6s %-17s %-14s\n";
    std::printf(format, "size", "wedges", "glow", "mirrors", "program frame", "reference", "program CPU",
                "reference CPU", "ratio (wall)", "ratio (CPU)", "same", "picture vs ref.", "allocs/frame");
    std::printf(format, "", "", "", "", "", "", "", "", "", "", "split", "mean p99.5 max", "own / all");
    for (const VariantResult& r : report.variants) {
        // Formatted in any case, but the row shows "n/a" when allocations could not be counted, so
        // that a zero is not mistaken for a measurement.
        char allocations[32];
        std::snprintf(allocations, sizeof allocations, "%.0f / %.0f", r.programAllocations,
                      r.totalAllocations);
        const PictureDifference& d = r.referenceDifference;
        char difference[32];
        std::snprintf(difference, sizeof difference, "%.3f %3d %3d", d.meanPerChannel, d.percentile995,
                      d.largest);
        // "same split" is strict: one differing pixel between the timed parts and the whole frame
        // already prints NO.
        std::printf(format, sizeText(r.width, r.height).c_str(), std::to_string(r.wedgeCount).c_str(),
                    onOff(r.variant.glow), onOff(r.variant.mirrors), cell(r.frame).c_str(),
                    cell(r.reference).c_str(), cell(r.frameCpu).c_str(), cell(r.referenceCpu).c_str(),
                    cell(r.ratio, 3).c_str(), cell(r.ratioCpu, 3).c_str(),
                    r.splitDifferences == 0 ? "yes" : "NO", difference,
                    report.allocationsCounted ? allocations : "n/a");
    }
    // The note gives a single total for the table, summed over the variants.
    int heldBack = 0;
    for (const VariantResult& r : report.variants) {
        heldBack += r.heldBackWedgeChanges;
    }
    std::printf(
        "(same split: the last frame's pixels drawn by the timed parts equal the program's own frame for\n"
        " the same clock; picture vs ref.: per frame pair, the mean difference per channel, the 99.5th\n"
        " percentile and the largest of the per-pixel differences (largest channel), in 1/255, the worst\n"
        " frame of the run for each; allocs: the program's own / all, the driver's included;\n"
        " random changes of wedge held back in the paired runs: %d)\n",
        heldBack);
    for (const VariantResult& r : report.variants) {
        const PictureDifference& d = r.referenceDifference;
        // The limit for the 99.5th percentile serves here as the threshold for naming the worst
        // pixel. A variant can be listed and still meet its target, because printTargets judges
        // the percentile and not the largest difference.
        if (d.largest > kPercentileDifferenceLimit) {
            std::printf(
                "  largest difference, %s %d wedges glow %s mirrors %s: %d at pixel %d,%d from the "
                "lower left\n",
                sizeText(r.width, r.height).c_str(), r.wedgeCount, onOff(r.variant.glow),
                onOff(r.variant.mirrors), d.largest, d.largestX, d.largestY);
        }
    }
}

// The heading's wedge count, glow and mirrors are fixed text. They describe the variant that
// runBenchmark passes to runMonitorCases and have to follow it if that changes.
void printMonitors(const BenchReport& report) {
    if (report.monitors.empty()) {
        return;
    }
    std::printf(
        "\nSeveral monitors side by side in one window, 10 wedges, glow and mirrors on, the cases taking\n"
        "turns in rounds; ms per frame, median [IQR]; CPU ratio of the medians to one monitor of the\n"
        "first size; pixels of the monitors that differ from the first monitor of their size, in each\n"
        "round's last frame\n");
    const char* format = "%-10s %-30s %-11s %6s  %-16s %-16s %-11s %s\n";
    std::printf(format, "monitors", "sizes", "window", "frames", "program frame", "program CPU",
                "ratio (CPU)", "copies differing");
    for (const MonitorResult& r : report.monitors) {
        std::string sizes;
        for (const SceneViewport& monitor : r.monitorCase.monitors) {
            // Joins the sizes with plus signs, as in "1920x1080+1280x720". Three monitors of
            // 1920x1080 take 29 characters and just fit the 30 of the column.
            sizes += (sizes.empty() ? "" : "+") + sizeText(monitor.width, monitor.height);
        }
        char ratio[16];
        // Already a ratio of medians when it arrives: 2.00 means twice the CPU time per frame of
        // the single monitor.
        std::snprintf(ratio, sizeof ratio, "%.2f", r.ratioCpu);
        std::printf(format, r.monitorCase.name.c_str(), sizes.c_str(), sizeText(r.width, r.height).c_str(),
                    std::to_string(r.frames).c_str(), cell(r.frame).c_str(), cell(r.frameCpu).c_str(), ratio,
                    std::to_string(r.copyDifferences).c_str());
    }
}

// Makes two tables from the same results: first what one snapshot costs, then how snapshots
// disturb the frames drawn around them.
void printSnapshots(const BenchReport& report) {
    if (report.snapshots.empty()) {
        return;
    }
    std::printf("\nSnapshot (P), ms, median [IQR]\n");
    std::printf("%-10s %-16s %-16s %-12s\n", "size", "pixel read", "PNG encode", "file");
    for (const SnapshotResult& s : report.snapshots) {
        char file[32];
        // Decimal megabytes: 2,500,000 bytes print as "2.5 MB".
        std::snprintf(file, sizeof file, "%.1f MB", static_cast<double>(s.fileBytes) / 1e6);
        std::printf("%-10s %-16s %-16s %-12s\n", sizeText(s.width, s.height).c_str(), cell(s.read).c_str(),
                    cell(s.encode).c_str(), file);
    }

    // The number of held frames comes from the first size and is stated for the whole table.
    std::printf(
        "\nFrames around snapshots, ms from the end of one frame to the end of the next, frames drawn\n"
        "back to back; one P: the longest gap until two frames after its file appeared; held: P before\n"
        "every one of %d frames, then frames until the last file appeared\n",
        report.snapshots.front().heldFrames);
    std::printf("%-10s %-16s %-18s %-16s %-12s %-12s %-10s %-10s\n", "size", "normal gap", "one P: longest",
                "held: gap", "held: longest", "after: longest", "files/s", "memory");
    for (const SnapshotResult& s : report.snapshots) {
        char oneP[32];
        // The longest gap is also given as a multiple of the usual one: 50 ms against a normal
        // median of 20 ms prints "50.0 (x2.50)".
        std::snprintf(oneP, sizeof oneP, "%.1f (x%.2f)", s.longestGapOneP,
                      s.longestGapOneP / s.normalGap.median);
        char rate[16];
        // Each held frame asks for one file, so frames over seconds is the rate of files: 30
        // frames in 2 s give 15.0. The check turns a run without a measured time into 0.0 instead
        // of a division by zero.
        std::snprintf(rate, sizeof rate, "%.1f", s.heldSeconds > 0.0 ? s.heldFrames / s.heldSeconds : 0.0);
        char memory[16];
        std::snprintf(memory, sizeof memory, "+%.0f MB", s.heldMemoryGrowth);
        char held[16];
        std::snprintf(held, sizeof held, "%.1f", s.longestGapHeld);
        char after[16];
        std::snprintf(after, sizeof after, "%.1f", s.longestGapAfterHeld);
        std::printf("%-10s %-16s %-18s %-16s %-12s %-12s %-10s %-10s\n", sizeText(s.width, s.height).c_str(),
                    cell(s.normalGap).c_str(), oneP, cell(s.heldGap).c_str(), held, after, rate, memory);
    }
    std::printf(
        "(memory: growth of the resident set while P is held; one frame is width x height x 3 bytes)\n");
}

void printInstructions(const BenchReport& report) {
    // "skipped" is the exact text runBenchmark stores when the caller turned this part off, and it
    // hides the section. Another reason is a failed measurement: the heading still appears, with
    // that reason below it. Both places must keep the same word.
    if (report.instructions.empty() && report.instructionProblem == "skipped") {
        return;
    }
    std::printf(
        "\nInstructions per frame (callgrind, rasteriser in the calling thread; the frame with the median\n"
        "count of %d; own code: the program's functions and the C and maths library calls they make)\n",
        kInstructionFrames);
    if (report.instructions.empty()) {
        std::printf("not measured: %s\n", report.instructionProblem.c_str());
        return;
    }
    std::printf("%-10s %6s %-4s %-7s  %14s %14s %10s  %14s %10s\n", "size", "wedges", "glow", "mirrors",
                "program frame", "own code", "own share", "reference", "ratio");
    for (const InstructionShare& s : report.instructions) {
        // The share compares the program's own code with the whole frame, the ratio compares the
        // whole frame with the reference. With 2,000,000 instructions in all and 10,000 of its
        // own, the share is 0.500%; a ratio below 1 means fewer instructions than the reference.
        std::printf("%-10s %6d %-4s %-7s  %14.0f %14.0f %9.3f%%  %14.0f %10.4f\n",
                    sizeText(s.width, s.height).c_str(), s.wedgeCount, onOff(s.variant.glow),
                    onOff(s.variant.mirrors), s.total, s.program, 100.0 * s.program / s.total, s.reference,
                    s.total / s.reference);
    }
    // A second pass, so that these long lines follow the finished table and do not break up its
    // rows.
    for (const InstructionShare& s : report.instructions) {
        std::printf("own code, %d wedges, glow %s, mirrors %s:", s.wedgeCount, onOff(s.variant.glow),
                    onOff(s.variant.mirrors));
        for (const auto& function : s.topFunctions) {
            std::printf(" %s %.0f;", function.first.c_str(), function.second);
        }
        std::printf(" (the reference loop's own code: %.0f)\n", s.referenceLoop);
        // The table holds only the frame with the median count; these lists show how far the other
        // frames lie from it.
        std::printf("  every frame, millions: program");
        for (double total : s.frameTotals) {
            std::printf(" %.3f", total / 1e6);
        }
        std::printf("; reference");
        for (double total : s.referenceTotals) {
            std::printf(" %.3f", total / 1e6);
        }
        std::printf("\n");
    }
}

void printStartup(const BenchReport& report) {
    const StartupResult& s = report.startup;
    // The same convention as for the instruction counts: no runs and the word "skipped" leave the
    // section out.
    if (s.runs == 0 && report.startupProblem == "skipped") {
        return;
    }
    std::printf(
        "\nStart-up and F1 rebuild, ms, median [IQR] of %d fresh processes (in-process timing of the\n"
        "entry's steps, offscreen video driver, full screen %dx%d, rebuild to %dx%d windowed and back)\n",
        s.runs, kStartupWidth, kStartupHeight, kStartupWidth - 8, kStartupHeight - 64);
    // Here a reported problem wins over the numbers: the timings are withheld even if some runs
    // were finished. printInstructions instead looks first at whether it has results.
    if (!report.startupProblem.empty()) {
        std::printf("not measured: %s\n", report.startupProblem.c_str());
        return;
    }
    std::printf("%-22s %s\n", "process start to main", cell(s.toMain).c_str());
    std::printf("%-22s %s\n", "window class", cell(s.registerClass).c_str());
    std::printf("%-22s %s\n", "window + GL context", cell(s.createWindow).c_str());
    std::printf("%-22s %s\n", "scene (masks, discs)", cell(s.buildScene).c_str());
    std::printf("%-22s %s\n", "first frame swapped", cell(s.firstFrame).c_str());
    std::printf("%-22s %s\n", "start-up total", cell(s.total).c_str());
    // The rebuilds carry their own count, which need not equal the number of processes named in
    // the heading.
    std::printf("%-22s %s  (%d rebuilds)\n", "F1 rebuild", cell(s.rebuild).c_str(), s.rebuild.count);
}

// The frame the program must draw in time on the software rasteriser: 1920x1080, glow and
// mirrors on, so that the paced program holds 30 frames per second there.
struct FrameGoal {
    // Compared with the wedge count of the measured variants. A count that no configuration has
    // would silently print no line.
    int wedges;
    // Upper limit for the median wall-clock time of a frame; a median exactly at the limit still
    // meets it.
    double ms;
};
// 30 frames per second leave 33.3 ms for each, so the goal for 24 wedges sits just under that and
// the one for 10 wedges well below it.
constexpr FrameGoal kFrameGoals[] = {{10, 25.0}, {24, 33.0}};

// Judges only what was measured, and a target without data prints no line instead of a miss. A
// quick run at its default size, for example, has neither 1920x1080 frames nor instruction counts.
// A miss is only text: it does not change the exit status of the benchmark.
void printTargets(const BenchReport& report) {
    std::printf("\nTargets\n");
    for (const FrameGoal& goal : kFrameGoals) {
        for (const VariantResult& r : report.variants) {
            // The pair of size and wedges is not enough, since each wedge count is measured with
            // glow and mirrors on and off; the goal holds for the variant with both on.
            if (r.width == 1920 && r.height == 1080 && r.wedgeCount == goal.wedges && r.variant.glow &&
                r.variant.mirrors) {
                std::printf(
                    "  1920x1080, %d wedges, glow and mirrors on, within %.0f ms: median %.2f (CPU %.2f), "
                    "straightforward %.2f  %s\n",
                    goal.wedges, goal.ms, r.frame.median, r.frameCpu.median, r.reference.median,
                    r.frame.median <= goal.ms ? "met" : "MISSED");
            }
        }
    }
    if (!report.variants.empty()) {
        // The picture is judged by its worst variant, not by an average, so one bad configuration
        // cannot hide among good ones. The mean and the percentile may come from different
        // variants.
        double worstMean = 0.0;
        int worstPercentile = 0;
        for (const VariantResult& r : report.variants) {
            worstMean = std::max(worstMean, r.referenceDifference.meanPerChannel);
            worstPercentile = std::max(worstPercentile, r.referenceDifference.percentile995);
        }
        std::printf(
            "  the straightforward picture: mean difference per channel at most %.1f, worst %.3f  %s\n",
            kMeanDifferenceLimit, worstMean, worstMean <= kMeanDifferenceLimit ? "met" : "MISSED");
        std::printf("  the straightforward picture: 99.5th percentile at most %d, worst %d  %s\n",
                    kPercentileDifferenceLimit, worstPercentile,
                    worstPercentile <= kPercentileDifferenceLimit ? "met" : "MISSED");
    }
    if (!report.instructions.empty()) {
        // Again the worst case decides. The largest share is kept as a fraction for the comparison
        // and multiplied by 100 only for printing.
        double worstShare = 0.0;
        for (const InstructionShare& s : report.instructions) {
            worstShare = std::max(worstShare, s.program / s.total);
        }
        std::printf("  own code under 1%% of a frame's instructions: at most %.3f%%  %s\n",
                    100.0 * worstShare, worstShare < kOwnShareLimit ? "met" : "MISSED");
    }
    // Needs working counters and at least one source of counts, the measured frames or the message
    // loop of the start-up run.
    if (report.allocationsCounted && (!report.variants.empty() || report.startup.loopFrames > 0)) {
        double worstAllocations = 0.0;
        for (const VariantResult& r : report.variants) {
            worstAllocations = std::max(worstAllocations, r.programAllocations);
        }
        // The message loop competes with the frames for the worst value, so an allocation outside
        // the drawing also misses the target.
        worstAllocations = std::max(worstAllocations, report.startup.programAllocations);
        // The test is for exactly zero while the text is rounded: an average of 0.004 per frame
        // prints as 0.00 and is still MISSED.
        std::printf("  no heap allocations per frame by the program: at most %.2f per frame  %s\n",
                    worstAllocations, worstAllocations == 0.0 ? "met" : "MISSED");
    }
    // A pointer for the reader; the frame rate of the paced run is not measured here, so no
    // verdict follows.
    std::printf("  paced run 29-31 fps: see bench/paced_run.sh\n");
}

}  // namespace

// Writes the whole report to standard output, while runBenchmark sends its progress lines to
// standard error, so a redirected report holds the tables alone. Sections without data leave
// themselves out, which is why they can all be called unconditionally.
void printReport(const BenchReport& report) {
    std::printf("Prismhollow benchmark\n");
    std::printf("machine:   %s\n", report.machine.c_str());
    std::printf("renderer:  %s\n",
                report.renderer.empty() ? "(no frames measured)" : report.renderer.c_str());
    std::printf("load avg:  %s at start, %s at end (1, 5, 15 min; running/total tasks)\n",
                report.loadBefore.c_str(), report.loadAfter.c_str());
    std::printf("clock:     stepped 1/30 s per frame from a seeded scene; random wedge changes held back\n");
    printFrameParts(report);
    printWholeFrames(report);
    printMonitors(report);
    printSnapshots(report);
    printInstructions(report);
    printStartup(report);
    // Stands outside printStartup, so the loop's counts appear even when that function returned
    // early over a problem.
    if (report.allocationsCounted && report.startup.loopFrames > 0) {
        std::printf(
            "message loop, %d passes (messages, frame, swap): %.2f allocations per pass by the program, "
            "%.1f in all\n",
            report.startup.loopFrames, report.startup.programAllocations, report.startup.totalAllocations);
    }
    printTargets(report);
    // Taken just before the report is printed, so it covers the measurements and the clean-up but
    // not the printing.
    std::printf("\nbenchmark took %.0f s\n", report.seconds);
}
