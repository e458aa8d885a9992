// Virtual-key codes for SDL's key symbols, and back. Symbols follow the keyboard layout, so a key
// gives the code of the character printed on it, whatever Shift and Caps Lock say.
#include "app/platform/sdl/sdl_internal.h"

namespace {

// Converts between SDL key symbols and virtual-key codes in both directions. Letters, digits and
// function keys form consecutive runs on both sides, so they are converted by their distance from
// the start of the run. Other keys go through one table, scanned from the front by both functions.
// A key without a counterpart gives 0 in one direction and SDLK_UNKNOWN in the other.
struct KeyMapping {
    SDL_Keycode key;
    WPARAM virtualKey;
};

// Row order matters where several symbols share a code, because the reverse search stops at the
// first hit: VK_RETURN gives SDLK_RETURN rather than the keypad's Enter, and VK_SHIFT gives the
// left Shift. A further symbol for a listed code belongs below the preferred one.
constexpr KeyMapping kKeyTable[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

}  // namespace

namespace sdlplatform {

// The result 0 means that the key has no code, and translateKey then drops the event.
WPARAM virtualKeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's letter symbols are lowercase characters, the codes uppercase ones: SDLK_c is 2
        // past SDLK_a and gives 0x43.
        return 0x41 + static_cast<WPARAM>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return 0x30 + static_cast<WPARAM>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    }
    // SDL numbers F13 to F24 in a run apart from F1 to F12, while the virtual keys run on without
    // a gap, hence the second range and the added 12.
    if (key >= SDLK_F13 && key <= SDLK_F24) {
        return VK_F1 + 12 + static_cast<WPARAM>(key - SDLK_F13);
    }
    for (const KeyMapping& mapping : kKeyTable) {
        if (mapping.key == key) {
            return mapping.virtualKey;
        }
    }
    return 0;
}

SDL_Keycode sdlKeyFromVirtualKey(WPARAM virtualKey) {
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) {
        return SDLK_a + static_cast<SDL_Keycode>(virtualKey - 0x41);
    }
    if (virtualKey >= 0x30 && virtualKey <= 0x39) {
        return SDLK_0 + static_cast<SDL_Keycode>(virtualKey - 0x30);
    }
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12) {
        return SDLK_F1 + static_cast<SDL_Keycode>(virtualKey - VK_F1);
    }
    if (virtualKey >= VK_F1 + 12 && virtualKey < VK_F1 + 24) {
        // VK_F1 + 13 leaves 1 here and so gives SDLK_F14.
        return SDLK_F13 + static_cast<SDL_Keycode>(virtualKey - VK_F1 - 12);
    }
    for (const KeyMapping& mapping : kKeyTable) {
        if (mapping.virtualKey == virtualKey) {
            return mapping.key;
        }
    }
    return SDLK_UNKNOWN;
}

}  // namespace sdlplatform
