// Writes the picture on screen as an 8-bit RGB PNG with its title, author and description.
#pragma once

#include <cstdint>

// Running snapshot number of this process; the next file takes snapshotCounter + 1.
extern std::int32_t snapshotCounter;
