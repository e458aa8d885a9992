// WinMain, the window class, the outer loop of window passes and the message loop.
#include "app/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/saved_settings.h"
#include "app/screen_layout.h"
#include "app/settings_dialog.h"
#include "app/settings_file.h"
#include "app/start_mode.h"
#include "app/window_pass.h"
#include "app/window_role.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr UINT kErrorBox = MB_OK | MB_ICONEXCLAMATION;
// Said both when there is no screen to size the window by and when the window cannot be made.
constexpr const char* kWindowCreationError = "Error Creating OpenGL Window";

void showError(const char* text) {
    MessageBoxA(nullptr, text, "Error", kErrorBox);
}

// A command line the program cannot follow: said on standard error, where a screen-saver
// daemon logs it, and on Windows, where nobody reads that, in a box as well.
int rejectStart(const std::string& reason) {
    std::fprintf(stderr, "prismhollow: %s\n%s\n", reason.c_str(), startModeUsage());
#ifdef _WIN32
    const std::string text = reason + "\n\n" + startModeUsage();
    MessageBoxA(nullptr, text.c_str(), kWindowCaption, kErrorBox);
#endif
    return kStartModeErrorStatus;
}

HWND windowOf(std::uintptr_t number) {
    return reinterpret_cast<HWND>(number);
}

HWND parentOf(const WindowRole& role) {
    switch (role.parent) {
    case WindowParent::Given:
        return windowOf(role.parentWindow);
    case WindowParent::Desktop:
        return GetDesktopWindow();
    case WindowParent::Shell:
        return GetShellWindow();
    default:
        return nullptr;
    }
}

// Runs the window passes until the user quits (or the parent's window goes).
int runPasses(HINSTANCE instance, const WindowRole& role, HWND parent) {
    GlWindow glWindow{};
    AppInfo appInfo{instance, kWindowClassName};
    RECT area{};
    ScreenLayout screens;
    if (role.covers == ScreenArea::ParentClient) {
        GetClientRect(parent, &area);
    } else if (role.covers == ScreenArea::VirtualScreen) {
        if (!measureScreens(&screens)) {
            showError(kWindowCreationError);
            return kWindowCreationFailedStatus;
        }
        area = screens.virtualScreen;
    } else if (GetWindowRect(GetDesktopWindow(), &area) == FALSE) {
        // No screen to measure is no screen to draw on; a window made without its size would be
        // a speck that nobody sees.
        showError(kWindowCreationError);
        return kWindowCreationFailedStatus;
    }
    setUpWindowRecord(glWindow, appInfo, area.right - area.left, area.bottom - area.top);
    glWindow.role = role;
    glWindow.run.parent = parent;
    if (role.covers == ScreenArea::VirtualScreen) {
        glWindow.run.origin = POINT{area.left, area.top};
        glWindow.run.monitorViewports = saverViewports(screens, role.monitors);
    }
    if (role.parent != WindowParent::None) {
        glWindow.fullScreen = 0;
    }

    if (!beginPasses(glWindow, appInfo)) {
        showError("Error Registering Window Class!");
        return -1;
    }

    int status = 0;
    while (running) {
        if (!openPassWindow(glWindow)) {
            showError(kWindowCreationError);
            running = false;
            status = kWindowCreationFailedStatus;
            break;
        }
        openPassScene(glWindow);
        runMessageLoop(glWindow);
        closePass(glWindow);
    }

    endPasses(appInfo);
    return status;
}

// The stored settings with the switches over them. Read once, as the saver or the preview starts;
// what is stored later counts next time.
RunSettings runSettingsFor(const StartMode& start) {
    RunSettings stored;
    if (readsStoredSettings(start)) {
#ifdef _WIN32
        stored = readSavedSettings();
#else
        stored = readUserSettingsFile();
#endif
    }
    return withChoices(stored, start.switches);
}

}  // namespace

bool registerWindowClass(const AppInfo& appInfo) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = appInfo.instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Black, like the picture: the background shows from the moment the window appears until the
    // first frame, and a system colour can be anything (white, in Wine's default scheme).
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = appInfo.className;
    if (RegisterClassExA(&windowClass) == 0) {
        showError("RegisterClassEx Failed!");
        return false;
    }
    return true;
}

void runMessageLoop(GlWindow& glWindow) {
    MSG msg{};
    while (!glWindow.run.parentGone) {
        if (PeekMessageA(&msg, glWindow.window, 0, 0, PM_REMOVE) != FALSE) {
            if (msg.message == WM_QUIT) {
                return;
            }
            DispatchMessageA(&msg);
        } else if (glWindow.active != 0) {
            if (glWindow.role.covers == ScreenArea::ParentClient) {
                glWindow.followParent();
            }
            glWindow.runFrame();
        } else {
            WaitMessage();
        }
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const StartMode start = parseStartMode(splitCommandLine(commandLine), std::getenv("XSCREENSAVER_WINDOW"));
    switch (start.kind) {
    case StartKind::Version:
        std::printf("%s\n", versionText());
        return 0;
    case StartKind::Help:
        std::printf("%s\n", startModeHelp());
        return 0;
    case StartKind::Invalid:
        return rejectStart(start.error);
    case StartKind::PasswordChange:
        return 0;
    case StartKind::Settings: {
        HWND owner = windowOf(start.window);
        return runSettingsDialog(IsWindow(owner) != FALSE ? owner : nullptr);
    }
#ifdef _WIN32
    case StartKind::Wallpaper:
        // Windows keeps its desktop's background behind a window of Explorer's own, which the
        // program does not draw into.
        return rejectStart("--wallpaper draws on Wayland and X11 desktops only");
#endif
    default:
        break;
    }
    const WindowRole role = windowRoleFor(start, runSettingsFor(start));
    HWND parent = parentOf(role);
    if (role.parent == WindowParent::Shell && IsWindow(parent) == FALSE) {
        // The reason is the platform's to say (what the desktop lacks); this is a failure to
        // start, not a command line that makes no sense.
        std::fprintf(stderr, "prismhollow: there is no desktop background to draw on\n");
        return kWindowCreationFailedStatus;
    }
    if (role.parent != WindowParent::None && IsWindow(parent) == FALSE) {
        return rejectStart(role.parent == WindowParent::Desktop
                               ? std::string("there is no screen to draw on")
                               : std::to_string(role.parentWindow) + " is not a window");
    }
    return runPasses(instance, role, parent);
}
