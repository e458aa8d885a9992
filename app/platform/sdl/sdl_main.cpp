// The Linux entry point: runs the program's WinMain with this module, then releases SDL.
#include "app/platform/sdl/sdl_platform.h"
#include "app/platform/win32_api.h"
#include "app/win_main.h"

int main(int, char**) {
    char noCommandLine[] = "";
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noCommandLine, SW_SHOWNORMAL);
    shutdownPlatform();
    return status;
}
