// Snapshot names: "snap_<width>_x_<height>_<number>.png", width and height padded to three digits.
#include "snapshot/snapshot_names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace {

constexpr const char* kExtension = ".png";

// The number a name written by formatSnapshotName carries after `prefix`, or -1.
std::int32_t numberIn(const std::string& name, const std::string& prefix) {
    const std::size_t extension = std::char_traits<char>::length(kExtension);
    // The size check demands at least one character for the number, so digits[0] exists and the
    // subtractions below cannot wrap.
    if (name.size() <= prefix.size() + extension || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension, extension, kExtension) != 0) {
        return -1;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension);
    // %d writes no leading zero, and a limit of ten digits, the length of 2147483647, keeps stoll
    // within range.
    if (digits[0] == '0' || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    const long long number = std::stoll(digits);
    // Ten digits can still exceed 32 bits: 3000000000 gives -1.
    return number <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(number) : -1;
}

}  // namespace

void formatSnapshotName(char (&name)[kSnapshotNameSize], std::int32_t width, std::int32_t height,
                        std::int32_t number) {
    // Size 640 by 48 with number 7 gives snap_640_x_048_7.png. Even three 11-character numbers
    // need only 47 bytes with the terminator, so nothing is cut.
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
}

TakenNumbers::TakenNumbers(std::int32_t width, std::int32_t height) : width(width), height(height) {
    char prefix[kSnapshotNameSize] = {};
    // Must match the start of the format in formatSnapshotName. The closing underscore keeps 640
    // by 480 from matching files of 640 by 4800.
    std::snprintf(prefix, sizeof prefix, "snap_%03d_x_%03d_", width, height);
    const std::string prefixText = prefix;
    // A directory that cannot be listed hides nothing that matters: publishing never replaces.
    std::error_code error;
    // These overloads report a failure through `error` instead of throwing; the loop then ends and
    // keeps the numbers found so far.
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::int32_t number = numberIn(entry->path().filename().string(), prefixText);
        if (number > 0) {
            sorted.push_back(number);
        }
    }
    // The binary search in has() needs ascending order.
    std::sort(sorted.begin(), sorted.end());
}

bool TakenNumbers::has(std::int32_t number) const {
    return std::binary_search(sorted.begin(), sorted.end(), number);
}
