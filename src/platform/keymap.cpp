// PC keyboard: SDL keys to set-1 scan codes, and the console's getch codes.
#include "platform/internal.h"

#include <cstring>

namespace plat::detail {
namespace {

// One row of the key table: an SDL key, its set-1 make code, and whether that code is sent after
// E0h.
struct Entry {
    SDL_Scancode sc;
    uint8_t code;
    bool extended;
};

// Both lookups search front to back, so order matters where codes repeat. BACKSLASH and NONUSHASH
// share 2Bh, and scancode_of(0x2B, false) returns BACKSLASH, the earlier row. The extended rows
// reuse keypad codes and differ from them only by the flag.
constexpr Entry kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false},
    {SDL_SCANCODE_1, 0x02, false},
    {SDL_SCANCODE_2, 0x03, false},
    {SDL_SCANCODE_3, 0x04, false},
    {SDL_SCANCODE_4, 0x05, false},
    {SDL_SCANCODE_5, 0x06, false},
    {SDL_SCANCODE_6, 0x07, false},
    {SDL_SCANCODE_7, 0x08, false},
    {SDL_SCANCODE_8, 0x09, false},
    {SDL_SCANCODE_9, 0x0A, false},
    {SDL_SCANCODE_0, 0x0B, false},
    {SDL_SCANCODE_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {SDL_SCANCODE_TAB, 0x0F, false},
    {SDL_SCANCODE_Q, 0x10, false},
    {SDL_SCANCODE_W, 0x11, false},
    {SDL_SCANCODE_E, 0x12, false},
    {SDL_SCANCODE_R, 0x13, false},
    {SDL_SCANCODE_T, 0x14, false},
    {SDL_SCANCODE_Y, 0x15, false},
    {SDL_SCANCODE_U, 0x16, false},
    {SDL_SCANCODE_I, 0x17, false},
    {SDL_SCANCODE_O, 0x18, false},
    {SDL_SCANCODE_P, 0x19, false},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
    {SDL_SCANCODE_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, 0x1D, false},
    {SDL_SCANCODE_A, 0x1E, false},
    {SDL_SCANCODE_S, 0x1F, false},
    {SDL_SCANCODE_D, 0x20, false},
    {SDL_SCANCODE_F, 0x21, false},
    {SDL_SCANCODE_G, 0x22, false},
    {SDL_SCANCODE_H, 0x23, false},
    {SDL_SCANCODE_J, 0x24, false},
    {SDL_SCANCODE_K, 0x25, false},
    {SDL_SCANCODE_L, 0x26, false},
    {SDL_SCANCODE_SEMICOLON, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {SDL_SCANCODE_GRAVE, 0x29, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false},
    {SDL_SCANCODE_Z, 0x2C, false},
    {SDL_SCANCODE_X, 0x2D, false},
    {SDL_SCANCODE_C, 0x2E, false},
    {SDL_SCANCODE_V, 0x2F, false},
    {SDL_SCANCODE_B, 0x30, false},
    {SDL_SCANCODE_N, 0x31, false},
    {SDL_SCANCODE_M, 0x32, false},
    {SDL_SCANCODE_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, 0x35, false},
    {SDL_SCANCODE_RSHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, 0x38, false},
    {SDL_SCANCODE_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {SDL_SCANCODE_F1, 0x3B, false},
    {SDL_SCANCODE_F2, 0x3C, false},
    {SDL_SCANCODE_F3, 0x3D, false},
    {SDL_SCANCODE_F4, 0x3E, false},
    {SDL_SCANCODE_F5, 0x3F, false},
    {SDL_SCANCODE_F6, 0x40, false},
    {SDL_SCANCODE_F7, 0x41, false},
    {SDL_SCANCODE_F8, 0x42, false},
    {SDL_SCANCODE_F9, 0x43, false},
    {SDL_SCANCODE_F10, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {SDL_SCANCODE_KP_7, 0x47, false},
    {SDL_SCANCODE_KP_8, 0x48, false},
    {SDL_SCANCODE_KP_9, 0x49, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_4, 0x4B, false},
    {SDL_SCANCODE_KP_5, 0x4C, false},
    {SDL_SCANCODE_KP_6, 0x4D, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},
    {SDL_SCANCODE_KP_1, 0x4F, false},
    {SDL_SCANCODE_KP_2, 0x50, false},
    {SDL_SCANCODE_KP_3, 0x51, false},
    {SDL_SCANCODE_KP_0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {SDL_SCANCODE_F11, 0x57, false},
    {SDL_SCANCODE_F12, 0x58, false},
    // the separate block: E0h, then the code of the keypad twin
    {SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {SDL_SCANCODE_RCTRL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, true},
    {SDL_SCANCODE_RALT, 0x38, true},
    {SDL_SCANCODE_HOME, 0x47, true},
    {SDL_SCANCODE_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, 0x49, true},
    {SDL_SCANCODE_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {SDL_SCANCODE_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, 0x5B, true},
    {SDL_SCANCODE_RGUI, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, 0x5D, true},
};

// Shifted characters of the US layout.
char shifted(char c) {
    // The two strings line up character for character, 21 each, so the position of c in from picks
    // its shifted form in to: '2', at index 1, gives '@'.
    static const char from[] = "1234567890-=[];'`\\,./";
    static const char to[] = "!@#$%^&*()_+{}:\"~|<>?";
    const char *p = std::strchr(from, c);
    // A character not in from, such as a space, comes back unchanged. The *p test also turns away
    // a zero c, which strchr would match with the terminating NUL.
    return p && *p ? to[p - from] : c;
}

} // namespace

// Linear search. A key absent from the table gives code 0, which getch_codes takes as a key that
// yields nothing.
KeyCode set1_of(SDL_Scancode sc) {
    for (const Entry &e : kKeys)
        if (e.sc == sc) return {e.code, e.extended};
    return {0, false};
}

// The first row matching both code and flag, or SDL_SCANCODE_UNKNOWN when none does.
SDL_Scancode scancode_of(uint8_t code, bool extended) {
    for (const Entry &e : kKeys)
        if (e.code == code && e.extended == extended) return e.sc;
    return SDL_SCANCODE_UNKNOWN;
}

// Tried in a fixed order: keys with one fixed code whatever the modifiers, then keypad digits,
// then printable characters, then 0 followed by the make code. Modifier keys and keys outside the
// table yield nothing.
int getch_codes(SDL_Scancode sc, SDL_Keycode sym, bool shift, bool ctrl, bool alt, bool caps,
                bool numlock, uint8_t out[2]) {
    KeyCode k = set1_of(sc);
    switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        out[0] = 0x0D;
        return 1;
    case SDL_SCANCODE_ESCAPE:
        out[0] = 0x1B;
        return 1;
    case SDL_SCANCODE_BACKSPACE:
        out[0] = 0x08;
        return 1;
    case SDL_SCANCODE_TAB:
        out[0] = 0x09;
        return 1;
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12:
        out[0] = 0;
        // F11 and F12 give 0 then 85h or 86h, not their make codes 57h and 58h; F1-F10 reach the
        // last case instead.
        out[1] = sc == SDL_SCANCODE_F11 ? 0x85 : 0x86;
        return 2;
    case SDL_SCANCODE_KP_DIVIDE:
        out[0] = '/';
        return 1;
    case SDL_SCANCODE_KP_MULTIPLY:
        out[0] = '*';
        return 1;
    case SDL_SCANCODE_KP_MINUS:
        out[0] = '-';
        return 1;
    case SDL_SCANCODE_KP_PLUS:
        out[0] = '+';
        return 1;
    default:
        break;
    }
    // keypad digits with Num Lock; otherwise they are the moving keys
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_PERIOD && numlock != shift) {
        // This depends on SDL numbering KP_1 to KP_9, KP_0 and KP_PERIOD in a row, so KP_7 is
        // index 6, '7'. Shift inverts Num Lock, so Num Lock off with Shift also gives digits.
        // Otherwise the key ends as 0 and its make code, so KP_8 gives 0, 48h, like Up.
        static const char digits[] = "1234567890.";
        out[0] = uint8_t(digits[sc - SDL_SCANCODE_KP_1]);
        return 1;
    }
    if (k.code == 0) return 0;
    bool letter = sym >= 'a' && sym <= 'z';
    // Extended keys and the keypad never count as characters here, so keypad keys without digits
    // fall through to the scan-code case.
    bool printable = sym >= ' ' && sym < 127 && !k.extended &&
                     !(sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_PERIOD);
    // With Alt held, a character key also falls through: Alt+X gives 0, 2Dh.
    if (printable && !alt) {
        char c = char(sym);
        if (letter) {
            if (ctrl) {
                // Ctrl with a letter gives its control code: Ctrl+C is 'c' - 'a' + 1 = 3. Ctrl
                // with any other character key changes nothing.
                out[0] = uint8_t(c - 'a' + 1);
                return 1;
            }
            // Caps Lock inverts Shift for letters only, so Shift with Caps Lock on gives lower
            // case.
            if (shift != caps) c = char(c - 'a' + 'A');
        } else if (shift) {
            // Caps Lock has no effect on digits and punctuation.
            c = shifted(c);
        }
        out[0] = uint8_t(c);
        return 1;
    }
    // keys without a character: 0, then the scan code
    bool modifier =
        sc == SDL_SCANCODE_LSHIFT || sc == SDL_SCANCODE_RSHIFT || sc == SDL_SCANCODE_LCTRL ||
        sc == SDL_SCANCODE_RCTRL || sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT ||
        sc == SDL_SCANCODE_CAPSLOCK || sc == SDL_SCANCODE_NUMLOCKCLEAR ||
        sc == SDL_SCANCODE_SCROLLLOCK || sc == SDL_SCANCODE_LGUI || sc == SDL_SCANCODE_RGUI;
    if (modifier) return 0;
    // Everything else, such as F1, the arrows, Insert or Delete, gives 0 then the make code
    // without the E0h flag. Delete and keypad '.' with Num Lock off therefore both give 0, 53h.
    out[0] = 0;
    out[1] = k.code;
    return 2;
}

} // namespace plat::detail
