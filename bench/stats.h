// Summaries of repeated measurements: the median and the interquartile range, robust against the
// odd slow sample that other processes on a shared machine cause.
#pragma once

#include <vector>

struct Summary {
    double median = 0.0;
    double q1 = 0.0;
    double q3 = 0.0;
    int count = 0;

    double spread() const { return q3 - q1; }
};

// Linear-interpolated quartiles; an empty set gives all zeros.
Summary summarize(std::vector<double> values);
