// The snapshot's file operations with the C runtime of each platform; on Windows the publish is
// a move that refuses to replace.
#include "snapshot/snapshot_file.h"

#include <fcntl.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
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
#endif

}  // namespace

int createNewFile(const char* name, std::FILE** file) {
    *file = nullptr;
#ifdef _WIN32
    const int descriptor = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (descriptor < 0) {
        return errno;
    }
#ifdef _WIN32
    *file = _fdopen(descriptor, "wb");
#else
    *file = fdopen(descriptor, "wb");
#endif
    if (*file == nullptr) {
        const int error = errno;
#ifdef _WIN32
        _close(descriptor);
#else
        close(descriptor);
#endif
        removeFile(name);
        return error;
    }
    return 0;
}

int flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return errno;
    }
#ifdef _WIN32
    const int synced = _commit(_fileno(file));
#else
    const int synced = fsync(fileno(file));
#endif
    return synced == 0 ? 0 : errno;
}

int publishFile(const char* from, const char* to) {
#ifdef _WIN32
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) == 0) {
        return errnoOf(GetLastError());
    }
#else
    if (link(from, to) != 0) {
        return errno;
    }
    unlink(from);
#endif
    return 0;
}

void removeFile(const char* name) {
    std::remove(name);
}

int processId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}
