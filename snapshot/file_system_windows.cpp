// The snapshot's file operations over the Windows C runtime: the publish is a move that refuses
// to replace.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "snapshot/file_system.h"
#include "snapshot/snapshot_file.h"

namespace {

// MoveFileExA reports through GetLastError rather than errno, while writeSnapshotFile tests for
// EEXIST to try the next number and passes other values to strerror. Codes not listed become EIO.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

}  // namespace

int openNewDescriptor(const char* name) {
    // Without _O_BINARY the C runtime would write each 0x0A byte as CR LF and corrupt the PNG.
    return _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

std::FILE* streamOf(int descriptor) {
    return _fdopen(descriptor, "wb");
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}

int syncToDisk(std::FILE* file) {
    return _commit(_fileno(file));
}

int publishFile(const char* from, const char* to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists, which comes back as
    // EEXIST.
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) == 0) {
        return errnoOf(GetLastError());
    }
    return 0;
}

int processId() {
    return _getpid();
}

#endif
