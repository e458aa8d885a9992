/* A stand-in for the Windows screen-saver settings dialog, for the tests under Wine: a grey window
 * whose client area plays the dialog's little monitor, and the screen saver started in it as the
 * dialog starts it, with "/p <window>". Prints the client area's place on the screen ("client X Y
 * WIDTH HEIGHT"), the place of the saver's window once it has made one inside ("child X Y WIDTH
 * HEIGHT VISIBLE"), "saver ended N" should the saver end while the window is still open, and the
 * saver's exit status ("saver exit N") once the window has been closed; its own status is the
 * saver's, or 3 when the saver outlived the window by 20 seconds. */
#include <stdio.h>
#include <windows.h>

/* The saver's process, watched on every tick while the window is open. */
static HANDLE saverProcess = NULL;

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static int childTicks = 0;
    static int childReported = 0;
    static int endReported = 0;
    if (message == WM_TIMER) {
        HWND child = FindWindowExA(window, NULL, NULL, NULL);
        /* The saver may make its window before it shows it: reported once shown, or as it is
         * five seconds after it appeared. */
        childTicks += child != NULL ? 1 : 0;
        if (child != NULL && !childReported && (IsWindowVisible(child) || childTicks >= 25)) {
            RECT place;
            GetWindowRect(child, &place);
            printf("child %ld %ld %ld %ld %d\n", (long)place.left, (long)place.top,
                   (long)(place.right - place.left), (long)(place.bottom - place.top),
                   IsWindowVisible(child) ? 1 : 0);
            fflush(stdout);
            childReported = 1;
        }
        DWORD status = 0;
        if (!endReported && saverProcess != NULL && WaitForSingleObject(saverProcess, 0) == WAIT_OBJECT_0) {
            GetExitCodeProcess(saverProcess, &status);
            printf("saver ended %lu\n", (unsigned long)status);
            fflush(stdout);
            endReported = 1;
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)show;
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = CreateSolidBrush(RGB(128, 128, 128));
    windowClass.lpszClassName = "PreviewHost";
    RegisterClassA(&windowClass);

    RECT outer = {0, 0, 320, 240};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRect(&outer, style, FALSE);
    HWND window =
        CreateWindowA("PreviewHost", "Preview host", style | WS_VISIBLE, 100, 80, outer.right - outer.left,
                      outer.bottom - outer.top, NULL, NULL, instance, NULL);
    if (window == NULL) {
        fprintf(stderr, "preview_host: no window\n");
        return 4;
    }
    UpdateWindow(window);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    printf("client %ld %ld 320 240\n", (long)origin.x, (long)origin.y);
    fflush(stdout);

    char saverLine[MAX_PATH + 64];
    snprintf(saverLine, sizeof saverLine, "\"%s\" /p %lu", commandLine, (unsigned long)(ULONG_PTR)window);
    STARTUPINFOA startup = {0};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION saver = {0};
    if (!CreateProcessA(NULL, saverLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &saver)) {
        fprintf(stderr, "preview_host: cannot start %s\n", saverLine);
        return 4;
    }

    saverProcess = saver.hProcess;
    SetTimer(window, 1, 200, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DWORD status = 3;
    if (WaitForSingleObject(saver.hProcess, 20000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(saver.hProcess, &status);
    }
    printf("saver exit %lu\n", (unsigned long)status);
    fflush(stdout);
    CloseHandle(saver.hThread);
    CloseHandle(saver.hProcess);
    return (int)status;
}
