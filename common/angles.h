// Degrees to radians, for the turns GL takes in degrees and the C library's functions in radians.
#pragma once

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
