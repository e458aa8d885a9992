// The snapshot's file operations over POSIX: the publish is a hard link, which never replaces.
#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "snapshot/file_system.h"
#include "snapshot/snapshot_file.h"

int openNewDescriptor(const char* name) {
    return open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

std::FILE* streamOf(int descriptor) {
    return fdopen(descriptor, "wb");
}

void closeDescriptor(int descriptor) {
    close(descriptor);
}

int syncToDisk(std::FILE* file) {
    return fsync(fileno(file));
}

int publishFile(const char* from, const char* to) {
    if (link(from, to) != 0) {
        return errno;
    }
    unlink(from);
    return 0;
}

int processId() {
    return static_cast<int>(getpid());
}

#endif
