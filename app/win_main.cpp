// WinMain, the outer loop of the window's lives and the message loop.
#include "app/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/display_rest.h"
#include "app/platform/platform.h"
#include "app/saved_settings.h"
#include "app/screen_layout.h"
#include "app/settings_dialog.h"
#include "app/settings_file.h"
#include "app/start_mode.h"
#include "app/window_life.h"
#include "app/window_role.h"
#include "scene/kaleidoscope.h"

namespace {

constexpr UINT kErrorBox = MB_OK | MB_ICONEXCLAMATION;
// Said both when there is no screen to size the window by and when the window cannot be made.
constexpr const char* kWindowCreationError = "Error Creating OpenGL Window";

void showError(const char* text) {
    MessageBoxA(nullptr, text, "Error", kErrorBox);
}

// The box the user sees, then why on standard error, where a terminal or a daemon's log shows it.
void showWindowCreationError() {
    const std::string cause = windowFailureCause();
    showError(kWindowCreationError);
    if (!cause.empty()) {
        std::fprintf(stderr, "prismhollow: %s\n", cause.c_str());
    }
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
        chooseBackgroundOutputs(role.outputs);
        return GetShellWindow();
    default:
        return nullptr;
    }
}

// Runs the window's lives until the user quits (or the parent's window goes).
int runLives(HINSTANCE instance, const WindowRole& role, HWND parent) {
    GlWindow glWindow{};
    AppInfo appInfo{instance, kWindowClassName};
    RECT area{};
    ScreenLayout screens;
    if (role.covers == ScreenArea::ParentClient) {
        GetClientRect(parent, &area);
    } else if (role.covers == ScreenArea::VirtualScreen) {
        if (!measureScreens(&screens)) {
            showWindowCreationError();
            return kWindowCreationFailedStatus;
        }
        area = screens.virtualScreen;
    } else if (GetWindowRect(GetDesktopWindow(), &area) == FALSE) {
        // No screen to measure is no screen to draw on; a window made without its size would be
        // a speck that nobody sees.
        showWindowCreationError();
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

    if (!beginLives(glWindow, appInfo)) {
        showError("Error Registering Window Class!");
        return -1;
    }

    const bool fineTimer = needsFineTimer(role.framesPerSecond);
    if (fineTimer) {
        timeBeginPeriod(1);
    }
    int status = 0;
    while (running) {
        if (!openLifeWindow(glWindow)) {
            showWindowCreationError();
            running = false;
            status = kWindowCreationFailedStatus;
            break;
        }
        openLifeScene(glWindow);
        runMessageLoop(glWindow);
        closeLife(glWindow);
    }

    endLives(appInfo);
    if (fineTimer) {
        timeEndPeriod(1);
    }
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
            // A frame nobody can see is not drawn; the scene's time runs on meanwhile.
            if (chooseSeenViews(glWindow)) {
                resumeAfterRest(glWindow);
                glWindow.runFrame();
            } else {
                restUnseen(glWindow);
            }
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
    return runLives(instance, role, parent);
}
