// The snapshot's file operations that are the same on every system, over the few calls that
// differ (file_system.h); publishFile and processId are each system's own.
#include "snapshot/snapshot_file.h"

#include <cerrno>

#include "snapshot/file_system.h"

int createNewFile(const char* name, std::FILE** file) {
    *file = nullptr;
    const int descriptor = openNewDescriptor(name);
    if (descriptor < 0) {
        return errno;
    }
    *file = streamOf(descriptor);
    if (*file == nullptr) {
        const int error = errno;
        closeDescriptor(descriptor);
        removeFile(name);
        return error;
    }
    return 0;
}

int flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return errno;
    }
    return syncToDisk(file) == 0 ? 0 : errno;
}

void removeFile(const char* name) {
    std::remove(name);
}
