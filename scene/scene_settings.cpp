// The wedge counts a setting may fix, and the configuration each one names.
#include "scene/scene_settings.h"

bool isWedgeCount(std::int64_t count) {
    return count >= kFewestWedges && count <= kMostWedges && count % 2 == 0;
}

std::int32_t wedgeIndexFor(std::int32_t count) {
    return (count - kFewestWedges) / 2;
}
