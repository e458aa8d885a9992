// Exclusive creation with the C runtime of each platform.
#include "snapshot/new_file.h"

#include <fcntl.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

NewFileResult createNewFile(const char* name, std::FILE** file) {
    *file = nullptr;
#ifdef _WIN32
    const int descriptor = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL with O_CREAT makes the existence check and the creation one step, and fails on a
    // symbolic link without following it.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (descriptor < 0) {
        return errno == EEXIST ? NewFileResult::NameTaken : NewFileResult::Failed;
    }
#ifdef _WIN32
    *file = _fdopen(descriptor, "wb");
#else
    *file = fdopen(descriptor, "wb");
#endif
    // No stream owns the descriptor here, and the name belongs to the file this call just made, so
    // both are undone.
    if (*file == nullptr) {
#ifdef _WIN32
        _close(descriptor);
        _unlink(name);
#else
        close(descriptor);
        unlink(name);
#endif
        return NewFileResult::Failed;
    }
    return NewFileResult::Created;
}
