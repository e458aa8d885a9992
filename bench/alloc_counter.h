// Counts heap allocations in this process: all of them, and those the program's own code asks for
// (calls from the executable's code, which holds the program's libraries), apart from the GL
// driver's and the system libraries'.
#pragma once

#include <cstdint>

struct AllocationCounts {
    std::uint64_t program = 0;
    std::uint64_t total = 0;
};

// False in sanitizer builds, whose allocator must not be replaced.
bool allocationCountingAvailable();
AllocationCounts allocationCounts();
