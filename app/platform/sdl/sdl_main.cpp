// The Linux entry point: runs the program's WinMain with this module and the arguments written
// as a Windows command line, then releases SDL.
#include <string>

#include "app/platform/platform.h"
#include "app/platform/win32_api.h"
#include "app/win_main.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int index = 1; index < argc; ++index) {
        commandLine += index > 1 ? " " : "";
        commandLine += argv[index];
    }
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    shutdownPlatform();
    return status;
}
