// Quartiles by linear interpolation between the sorted samples.
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace {

// Interpolates at position q * (n - 1): for 10, 20, 30, 40 and q 0.25 that is 0.75, giving 17.5.
// The samples must be sorted and not empty, which summarize ensures before calling.
double quantile(const std::vector<double>& sorted, double q) {
    const double position = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // Stays on the last sample when nothing follows it, as with a single value.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

}  // namespace

Summary summarize(std::vector<double> values) {
    Summary summary;
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    summary.median = quantile(values, 0.5);
    summary.q1 = quantile(values, 0.25);
    summary.q3 = quantile(values, 0.75);
    summary.count = static_cast<int>(values.size());
    return summary;
}
