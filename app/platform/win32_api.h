// The platform operations: the subset of the Windows API that Prismhollow's shell, clock and
// resource loading call. On Windows it is the real API; elsewhere a backend supplies it with the
// behaviour written down in CONTRACT.md beside this file.
#pragma once

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The timer's resolution (timeBeginPeriod), which the lean windows.h leaves out.
#include <mmsystem.h>

#else

#include <cstdint>

// ---- Basic types -------------------------------------------------------------------------
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;

#ifndef TRUE
// The guard lets a definition from another header stand. BOOL is a plain int, so TRUE is one of
// many non-zero values, and results are better compared with FALSE or zero.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK

// Handles are pointers to records the backend owns; null means "no such object".
struct PlatformModule;
// These records stay incomplete here, so calling code can hold, pass and compare a handle but not
// look inside it. Giving each its own type makes the compiler reject an HWND where an HDC belongs;
// the void* handles below have no such check.
struct PlatformWindow;
struct PlatformDeviceContext;
struct PlatformGlContext;
struct PlatformResource;
struct PlatformCursor;
struct PlatformMonitor;
using HINSTANCE = PlatformModule*;
using HMODULE = PlatformModule*;
using HWND = PlatformWindow*;
using HDC = PlatformDeviceContext*;
using HGLRC = PlatformGlContext*;
using HRSRC = const PlatformResource*;
using HGLOBAL = const void*;
using HCURSOR = PlatformCursor*;
using HICON = PlatformCursor*;
using HBRUSH = void*;
using HMENU = void*;
using HGDIOBJ = void*;
using HMONITOR = PlatformMonitor*;
// HKEY_CURRENT_USER is a fixed number cast to this pointer type, so a backend has to recognise
// that value before it follows an HKEY as a record.
struct PlatformRegistryKey;
using HKEY = PlatformRegistryKey*;
using REGSAM = DWORD;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HANDLE = void*;
using HPOWERNOTIFY = void*;

// LONG is 32 bits here as on Windows, whatever the width of the platform's own long, so coordinate
// differences are ordinary int arithmetic.
struct POINT {
    LONG x;
    LONG y;
};

// The right and bottom edges lie just outside the area: a 1920 pixel wide monitor with left 1920
// has right 3840, and its width is right - left with no 1 added.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The size and position fields run cy, cx, y, x, the reverse of the arguments of CreateWindowExA,
// so filling this by position in argument order would swap them. lpCreateParams carries that
// call's last argument to the window procedure.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// On Windows the caller sets cbSize before GetMonitorInfoA, which fails without it. rcMonitor is
// the whole screen; rcWork leaves out the taskbar, so a full-screen picture needs the former.
struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, RECT*, LPARAM);

// The order and widths match the Windows structure, which positional initialisers depend on: 2 + 2
// + 4 bytes, then 20 single bytes, then 3 times 4, makes 40 with no padding.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

// Windows has a union with separate low and high halves; only the 64-bit member exists here, so
// shared code has to keep to QuadPart.
struct LARGE_INTEGER {
    std::int64_t QuadPart;
};

// The members fill 16 bytes (4 + 2 + 2 + 8) without padding, so two of these can be compared byte
// by byte.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

// What WM_POWERBROADCAST's PBT_POWERSETTINGCHANGE points at: the setting and its new value.
struct POWERBROADCAST_SETTING {
    GUID PowerSetting;
    DWORD DataLength;
    // The value starts here and runs for DataLength bytes, so the declared length of one is only a
    // placeholder. A DWORD setting has DataLength 4 and is read by copying four bytes from this
    // address.
    BYTE Data[1];
};

// ---- Helpers ---------------------------------------------------------------------------
#define LOWORD(l) (static_cast<WORD>(static_cast<std::uintptr_t>(l) & 0xffff))
// The result is unsigned, so a signed half needs a cast to a signed 16-bit type: a wheel turn of
// -120 arrives as 0xFF88, which reads as 65416 until it is cast.
#define HIWORD(l) (static_cast<WORD>((static_cast<std::uintptr_t>(l) >> 16) & 0xffff))
// Both halves are masked so a negative low half cannot spill into the high one, and the shift is
// done on a DWORD to stay clear of signed overflow. MAKELPARAM(1920, 1080) gives 0x04380780.
#define MAKELPARAM(lo, hi) \
    (static_cast<LPARAM>((static_cast<DWORD>(lo) & 0xffff) | ((static_cast<DWORD>(hi) & 0xffff) << 16)))
// A small integer in place of a name, as resource and cursor lookups accept.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
// Test this before reading a resource name as text: a number made by MAKEINTRESOURCEA is no valid
// address. RT_RCDATA is 10, and 10 >> 16 is 0, so it counts as a number.
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

// ---- Messages ----------------------------------------------------------------------------
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_POWERBROADCAST = 0x0218;
// Message numbers from here up to 0x7FFF are free for a window class's own use; lower ones belong
// to the system.
constexpr UINT WM_USER = 0x0400;

// The SIZE_ values arrive as the wParam of WM_SIZE, with the new client width and height in the
// low and high words of lParam.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// These come in the wParam of WM_SYSCOMMAND. Windows uses its lowest four bits itself, so mask
// with 0xFFF0 before comparing; all three values here end in a zero digit for that reason.
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

constexpr WPARAM PBT_POWERSETTINGCHANGE = 0x8013;
constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0;

constexpr DWORD QS_ALLINPUT = 0x04FF;
// MsgWaitForMultipleObjects reports waiting input as WAIT_OBJECT_0 plus the handle count, so with
// no handles input gives exactly this value.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// ---- Window classes and styles -----------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;

// This is several styles in one: 0x00C00000, 0x00080000, 0x00040000, 0x00020000 and 0x00010000
// together. Testing for it with a bare & is true if any one of them is set.
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
// This is the top bit, so it turns negative in the signed style member of CREATESTRUCTA; cast that
// back to DWORD before comparing it.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWNA = 8;
// Negative indexes pick the system's own slots, while those from zero up are byte offsets into the
// cbWndExtra bytes of the window.
constexpr int GWLP_USERDATA = -21;

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define RT_RCDATA MAKEINTRESOURCEA(10)

// ---- Screens -----------------------------------------------------------------------------
constexpr int SM_XVIRTUALSCREEN = 76;
// The virtual screen's origin is negative when a monitor lies left of or above the primary one, so
// subtract it, rather than assume zero, to turn screen coordinates into places in a window that
// covers it.
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr DWORD MONITORINFOF_PRIMARY = 0x00000001;

// ---- Message boxes and display settings --------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr int BLACK_BRUSH = 4;

// ---- The registry -----------------------------------------------------------------------
// The predefined key of the user's own settings, a constant handle as in Windows.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD REG_DWORD = 4;
// Registry calls return a status in which zero is success, the opposite of the BOOL operations, so
// compare with this constant rather than testing for truth.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_INVALID_HANDLE = 6;
// The stored value is longer than the buffer offered. The settings reader offers four bytes, so a
// longer value comes back with this status and is passed over.
constexpr LONG ERROR_MORE_DATA = 234;

// ---- Pixel formats -----------------------------------------------------------------------
constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// ---- Virtual-key codes -------------------------------------------------------------------
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
// The ten digits are consecutive, 0x60 to 0x69, so the code of digit 7 is VK_NUMPAD0 + 7 = 0x67,
// and VK_MULTIPLY follows straight after.
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
// Function keys are consecutive too: key n is VK_F1 + n - 1, which puts VK_F10 at 0x70 + 9 = 0x79.
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
constexpr WPARAM VK_LSHIFT = 0xA0;
constexpr WPARAM VK_RSHIFT = 0xA1;
constexpr WPARAM VK_LCONTROL = 0xA2;
constexpr WPARAM VK_RCONTROL = 0xA3;
constexpr WPARAM VK_LMENU = 0xA4;
constexpr WPARAM VK_RMENU = 0xA5;
constexpr WPARAM VK_OEM_1 = 0xBA;
constexpr WPARAM VK_OEM_PLUS = 0xBB;
constexpr WPARAM VK_OEM_COMMA = 0xBC;
constexpr WPARAM VK_OEM_MINUS = 0xBD;
constexpr WPARAM VK_OEM_PERIOD = 0xBE;
constexpr WPARAM VK_OEM_2 = 0xBF;
constexpr WPARAM VK_OEM_3 = 0xC0;
constexpr WPARAM VK_OEM_4 = 0xDB;
constexpr WPARAM VK_OEM_5 = 0xDC;
constexpr WPARAM VK_OEM_6 = 0xDD;
constexpr WPARAM VK_OEM_7 = 0xDE;

// ---- Operations --------------------------------------------------------------------------
// Window classes, windows and their messages.
WORD RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName);
HWND GetDesktopWindow();
// The window that shows the desktop's background; null when there is none to draw on.
HWND GetShellWindow();
BOOL GetWindowRect(HWND window, RECT* rect);
// Client coordinates start at the client area's own corner, so left and top are 0 and right and
// bottom are its size; GetWindowRect answers in screen coordinates.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle);
// The window procedure already runs, with WM_CREATE among its messages, before this returns, so
// whatever it needs has to come through createParam and not through the handle the caller is about
// to store.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID createParam);
BOOL ShowWindow(HWND window, int showCommand);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows keeps a count rather than a switch, and shows the pointer while it is at least 0, so
// each hiding call needs one showing call to undo it.
int ShowCursor(BOOL show);
// GDI's stock objects; nothing is drawn with them here, so they only stand for their kind.
HGDIOBJ GetStockObject(int object);
BOOL GetCursorPos(POINT* position);
LONG ChangeDisplaySettingsA(void* mode, DWORD flags);

// The monitors and the virtual screen that holds them all.
int GetSystemMetrics(int index);
BOOL EnumDisplayMonitors(HDC deviceContext, const RECT* clip, MONITORENUMPROC callback, LPARAM data);
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);

// The message queue.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessageA(const MSG* msg);
BOOL WaitMessage();
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// This returns only after the window procedure has handled the message, while PostMessageA queues
// it and returns at once.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Power settings, told to the window as WM_POWERBROADCAST.
HPOWERNOTIFY RegisterPowerSettingNotification(HANDLE recipient, const GUID* setting, DWORD flags);
BOOL UnregisterPowerSettingNotification(HPOWERNOTIFY notification);

// Device contexts, pixel formats and GL contexts.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC deviceContext);
int ChoosePixelFormat(HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor);
// Set the format before wglCreateContext, which needs it. On Windows a window's format can be set
// only once, so trying another means making a new window.
BOOL SetPixelFormat(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor);
HGLRC wglCreateContext(HDC deviceContext);
BOOL wglMakeCurrent(HDC deviceContext, HGLRC glContext);
BOOL wglDeleteContext(HGLRC glContext);
BOOL SwapBuffers(HDC deviceContext);

// Time, message boxes and the module.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
void Sleep(DWORD milliseconds);
// The resolution of the system's timer, which Sleep wakes by, in milliseconds.
UINT timeBeginPeriod(UINT milliseconds);
// Pass the same number that was given to timeBeginPeriod, one call for each, so that the request
// is withdrawn.
UINT timeEndPeriod(UINT milliseconds);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The registry, read only: the saved settings of the screen saver.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
// size works both ways: it goes in as the room in data and comes out as the bytes the value has.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegCloseKey(HKEY key);

// Resources embedded in the executable.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// The byte count comes from the HRSRC, not from the loaded data, so keep the handle from
// FindResourceA for this as well as for LoadResource, whose result LockResource turns into a
// pointer.
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL resourceData);

#endif
