// The resources compiled into the executable from its resource scripts (prism_platform_resources
// in this folder's CMakeLists.txt). A resource handle points straight at its entry in this table.
#pragma once

#include <cstddef>

struct PlatformResource {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
using EmbeddedResource = PlatformResource;

// Generated per executable; ends with an entry whose name is null.
extern const EmbeddedResource embeddedResources[];
