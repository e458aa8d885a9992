// Snapshot file names, and the numbers that files of one size already have in the current
// directory, so that the running number can step over them without trying each name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t kSnapshotNameSize = 64;

void formatSnapshotName(char (&name)[kSnapshotNameSize], std::int32_t width, std::int32_t height,
                        std::int32_t number);

// The numbers of the current directory's snapshots of one size, read once; files that appear
// later are found when their name is taken at publishing.
class TakenNumbers {
public:
    TakenNumbers(std::int32_t width, std::int32_t height);
    bool has(std::int32_t number) const;

    std::int32_t width;
    std::int32_t height;

private:
    std::vector<std::int32_t> sorted;
};
