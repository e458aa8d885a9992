/*
 * Times the GL work between successive substep calls while the log is on, then prints the median
 * milliseconds per index to stderr and empties the samples.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "common/gl.h"
struct SubstepLog { std::vector<double> samples[16]; bool on = false; };
inline SubstepLog& substepLog() { static SubstepLog log; return log; }
inline void substep(int k) {
    SubstepLog& log = substepLog();
    if (!log.on) return;
    static auto last = std::chrono::steady_clock::now();
    /* Waits for the GL commands issued so far, so their cost falls within this stretch. */
    glFinish();
    auto now = std::chrono::steady_clock::now();
    /* Index 0 only restarts the clock; k must stay below 16. */
    if (k > 0) log.samples[k].push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
}
inline void substepReport(const char* label) {
    SubstepLog& log = substepLog();
    std::fprintf(stderr, "%-10s", label);
    double total = 0;
    for (int i = 1; i < 16; ++i) {
        auto& v = log.samples[i];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        /* With an even count this is the upper middle: the third of four. */
        double med = v[v.size() / 2];
        total += med;
        std::fprintf(stderr, " s%d=%.2f", i, med);
        v.clear();
    }
    std::fprintf(stderr, "  total=%.2f\n", total);
}
