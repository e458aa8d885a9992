// The registry, where there is none: no key exists, so every reading finds nothing and the
// caller keeps its defaults. Settings here come from the command line instead.
#include "app/platform/win32_api.h"

LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, HKEY* result) {
    if (result != nullptr) {
        *result = nullptr;
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) {
    // No key was ever opened, so whatever handle comes here names none.
    return ERROR_INVALID_HANDLE;
}

LONG RegCloseKey(HKEY) {
    return ERROR_INVALID_HANDLE;
}
