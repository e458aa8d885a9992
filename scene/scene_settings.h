// What a run asks of every picture it builds, where the keys cannot: the glow, the mirror images
// and the number of wedges. A screen-saver host's settings and the program's switches both end
// up here; the defaults are the picture the program has always drawn.
#pragma once

#include <cstdint>

// The wedge count that is no fixed count: the figure changes it now and then.
constexpr std::int32_t kChangingWedges = 0;
constexpr std::int32_t kFewestWedges = 10;
constexpr std::int32_t kMostWedges = 24;

struct SceneSettings {
    bool glow = true;
    bool mirrors = true;
    // kChangingWedges, or a fixed count the figure keeps: one of 10, 12, ..., 24.
    std::int32_t wedges = kChangingWedges;
};

// True for the wedge counts of the eight configurations: 10 to 24, even.
bool isWedgeCount(std::int64_t count);
// The configuration that has `count` wedges; `count` is one of them.
std::int32_t wedgeIndexFor(std::int32_t count);
