// Resources by name: the RCDATA blobs compiled into the executable.
#include "app/platform/sdl/sdl_resources.h"

#include <strings.h>

#include "app/platform/sdl/sdl_internal.h"

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (module != nullptr && module != GetModuleHandleA(nullptr)) {
        return nullptr;
    }
    if (name == nullptr || IS_INTRESOURCE(name) || type != RT_RCDATA) {
        return nullptr;
    }
    for (const EmbeddedResource* entry = embeddedResources; entry->name != nullptr; ++entry) {
        if (strcasecmp(entry->name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource != nullptr ? static_cast<DWORD>(resource->size) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return resource != nullptr ? static_cast<HGLOBAL>(resource->data) : nullptr;
}

LPVOID LockResource(HGLOBAL resourceData) {
    // The bytes are part of the program image and stay valid for the whole run; nothing writes them.
    return const_cast<void*>(resourceData);
}
