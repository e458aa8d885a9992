// The screen saver's settings dialog on Windows: a check box for the glow, one for the mirror
// images, a list of wedge counts, a list of the ways to cover several monitors, a field for the frames a
// second, OK and Cancel, centred on its owner. OK stores the values where the saver reads them; Cancel stores
// nothing. The program has no dialog resources, so the template is built in memory.
#include <algorithm>
#include <string>
#include <vector>

#include "app/saved_settings.h"
#include "app/settings_dialog.h"
#include "app/window_life.h"

namespace {

constexpr WORD kGlowBox = 101;
constexpr WORD kMirrorsBox = 102;
constexpr WORD kWedgeList = 103;
constexpr WORD kMonitorsList = 104;
constexpr WORD kFramesPerSecondField = 105;
// The monitors list's entries, in the order of the Monitors value's numbers.
constexpr const char* kMonitorEntries[] = {"A figure on each monitor", "One figure over all monitors",
                                           "The main monitor only"};
// The predefined control classes, by the atoms a dialog template names them with.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;
// The dialog's result when OK could not store the values.
constexpr INT_PTR kNotStored = 3;

// A dialog template in memory: the dialog's header, then its controls, each starting on a DWORD
// boundary; texts are UTF-16 (the dialog's own are ASCII).
class DialogTemplate {
public:
    DialogTemplate(const char* title, short width, short height) {
        addDword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
        addDword(0);
        words_.push_back(0);  // the number of controls, counted by addControl
        for (const short value : {short{0}, short{0}, width, height}) {
            words_.push_back(static_cast<WORD>(value));
        }
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        addText(title);
        words_.push_back(8);  // the font's size in points
        addText("MS Shell Dlg");
    }

    void addControl(WORD controlClass, const char* text, WORD id, DWORD style, short x, short y, short width,
                    short height) {
        if (words_.size() % 2 != 0) {
            words_.push_back(0);
        }
        addDword(style | WS_CHILD | WS_VISIBLE);
        addDword(0);
        for (const short value : {x, y, width, height}) {
            words_.push_back(static_cast<WORD>(value));
        }
        words_.push_back(id);
        words_.push_back(0xFFFF);
        words_.push_back(controlClass);
        addText(text);
        words_.push_back(0);  // no creation data
        ++words_[kControlCountAt];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    static constexpr std::size_t kControlCountAt = 4;

    void addDword(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }

    void addText(const char* text) {
        for (; *text != '\0'; ++text) {
            words_.push_back(static_cast<unsigned char>(*text));
        }
        words_.push_back(0);
    }

    std::vector<WORD> words_;
};

bool storeSettings(const RunSettings& run) {
    const SceneSettings& settings = run.scene;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const struct {
        const char* name;
        DWORD number;
    } values[] = {
        {kGlowValue, settings.glow ? 1u : 0u},
        {kMirrorsValue, settings.mirrors ? 1u : 0u},
        {kWedgesValue, static_cast<DWORD>(settings.wedges)},
        {kMonitorsValue, monitorsNumber(run.monitors)},
        {kFpsValue, static_cast<DWORD>(run.framesPerSecond)},
    };
    bool stored = true;
    for (const auto& value : values) {
        stored = stored &&
                 RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number),
                                sizeof(value.number)) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return stored;
}

// Centred on the owner, or without one on the primary monitor, and kept inside the work area of
// the monitor it lands on: never in the middle of a desktop that spans several monitors.
void centre(HWND dialog) {
    RECT around{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner == nullptr || GetWindowRect(owner, &around) == FALSE) {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromRect(&around, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;

    RECT box{};
    GetWindowRect(dialog, &box);
    const LONG width = box.right - box.left;
    const LONG height = box.bottom - box.top;
    LONG x = (around.left + around.right - width) / 2;
    LONG y = (around.top + around.bottom - height) / 2;
    x = std::max(work.left, std::min(x, work.right - width));
    y = std::max(work.top, std::min(y, work.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void showSettings(HWND dialog, const RunSettings& run) {
    const SceneSettings& settings = run.scene;
    CheckDlgButton(dialog, kGlowBox, settings.glow ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kMirrorsBox, settings.mirrors ? BST_CHECKED : BST_UNCHECKED);
    // Entry 0 is "Changing", entry k + 1 the count of configuration k.
    SendDlgItemMessageA(dialog, kWedgeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Changing"));
    for (std::int32_t count = kFewestWedges; count <= kMostWedges; count += 2) {
        const std::string text = std::to_string(count);
        SendDlgItemMessageA(dialog, kWedgeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    const WPARAM entry = settings.wedges == kChangingWedges ? 0 : wedgeIndexFor(settings.wedges) + 1;
    SendDlgItemMessageA(dialog, kWedgeList, CB_SETCURSEL, entry, 0);
    for (const char* text : kMonitorEntries) {
        SendDlgItemMessageA(dialog, kMonitorsList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessageA(dialog, kMonitorsList, CB_SETCURSEL, monitorsNumber(run.monitors), 0);
    SetDlgItemInt(dialog, kFramesPerSecondField, static_cast<UINT>(run.framesPerSecond), FALSE);
}

RunSettings chosenSettings(HWND dialog) {
    RunSettings run;
    SceneSettings& settings = run.scene;
    settings.glow = IsDlgButtonChecked(dialog, kGlowBox) == BST_CHECKED;
    settings.mirrors = IsDlgButtonChecked(dialog, kMirrorsBox) == BST_CHECKED;
    const LRESULT entry = SendDlgItemMessageA(dialog, kWedgeList, CB_GETCURSEL, 0, 0);
    settings.wedges = entry <= 0 ? kChangingWedges : kFewestWedges + 2 * static_cast<std::int32_t>(entry - 1);
    const LRESULT monitors = SendDlgItemMessageA(dialog, kMonitorsList, CB_GETCURSEL, 0, 0);
    if (monitors >= 0) {
        monitorChoiceFor(static_cast<DWORD>(monitors), run.monitors);
    }
    // A rate outside the range is taken as the nearest one the saver draws at; no number at all
    // leaves the default.
    BOOL isNumber = FALSE;
    const UINT framesPerSecond = GetDlgItemInt(dialog, kFramesPerSecondField, &isNumber, FALSE);
    if (isNumber != FALSE) {
        run.framesPerSecond = static_cast<std::int32_t>(
            std::clamp<UINT>(framesPerSecond, kFewestFramesPerSecond, kMostFramesPerSecond));
    }
    return run;
}

INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        showSettings(dialog, *reinterpret_cast<const RunSettings*>(lParam));
        centre(dialog);
        return TRUE;  // the focus goes to the first control
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    if (LOWORD(wParam) == IDOK) {
        if (storeSettings(chosenSettings(dialog))) {
            EndDialog(dialog, IDOK);
        } else {
            MessageBoxA(dialog, "The settings could not be saved.", kWindowCaption,
                        MB_OK | MB_ICONEXCLAMATION);
            EndDialog(dialog, kNotStored);
        }
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int runSettingsDialog(HWND owner) {
    DialogTemplate dialog(kWindowCaption, 186, 124);
    dialog.addControl(kButtonClass, "&Glow (where the graphics driver can draw it)", kGlowBox,
                      BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 166, 10);
    dialog.addControl(kButtonClass, "&Mirror images", kMirrorsBox, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 24, 166,
                      10);
    dialog.addControl(kStaticClass, "&Wedges:", 0xFFFF, SS_LEFT, 10, 42, 40, 8);
    dialog.addControl(kComboBoxClass, "", kWedgeList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 52, 40, 124,
                      120);
    dialog.addControl(kStaticClass, "M&onitors:", 0xFFFF, SS_LEFT, 10, 60, 40, 8);
    dialog.addControl(kComboBoxClass, "", kMonitorsList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 52, 58,
                      124, 60);
    dialog.addControl(kStaticClass, "&Frames a second (5 to 144):", 0xFFFF, SS_LEFT, 10, 78, 100, 8);
    dialog.addControl(kEditClass, "", kFramesPerSecondField, ES_NUMBER | WS_BORDER | WS_TABSTOP, 126, 76, 50,
                      12);
    dialog.addControl(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 72, 102, 50, 14);
    dialog.addControl(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 126, 102, 50, 14);

    const RunSettings saved = readSavedSettings();
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.get(), owner,
                                                   settingsProc, reinterpret_cast<LPARAM>(&saved));
    return result == IDOK || result == IDCANCEL ? 0 : 1;
}
