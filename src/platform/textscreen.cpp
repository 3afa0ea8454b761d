// The emulated 80x25 colour text screen and its key queue.
#include "platform/internal.h"
#include "platform/platform.h"

#include <chrono>
#include <deque>
#include <thread>

namespace plat {
namespace {

constexpr int kCols = 80, kRows = 25;

// The state of the one screen: cell is indexed row then column from 0, while the window edges and
// x, y are 1-based screen coordinates, so every access subtracts 1.
struct TextScreen {
    uint16_t cell[kRows][kCols]; // character | attribute << 8
    int left = 1, top = 1, right = kCols, bottom = kRows;
    int x = 1, y = 1; // absolute, 1-based
    uint8_t attr = 0x07;
    // 0 hides the cursor, 1 draws a full block, and 2 draws an underline on the cell's last two
    // pixel rows.
    int cursor = 2;
    // Key codes in arrival order, appended by text_key and taken from the front by con_getch.
    std::deque<uint8_t> keys;
    TextScreen() {
        for (auto &row : cell)
            for (auto &c : row) c = 0x0720;
    }
};
TextScreen t;

// A redraw is requested only while the text screen is the one shown.
void changed() {
    if (detail::text_screen_shown()) detail::request_redraw();
}

// Moves window rows 2 to last up by one, inside the window's columns only, and blanks the last row
// in the current attribute.
void scroll_up() {
    for (int r = t.top; r < t.bottom; ++r)
        for (int c = t.left; c <= t.right; ++c) t.cell[r - 1][c - 1] = t.cell[r][c - 1];
    for (int c = t.left; c <= t.right; ++c)
        t.cell[t.bottom - 1][c - 1] = uint16_t(' ' | t.attr << 8);
}

void new_line() {
    if (t.y < t.bottom) {
        ++t.y;
    } else {
        scroll_up();
    }
}

// A newline only moves down and keeps the column, a backspace moves left without erasing, and a
// bell is dropped.
void put_char(uint8_t ch) {
    switch (ch) {
    case '\r':
        t.x = t.left;
        return;
    case '\n':
        new_line();
        return;
    case '\a':
        return;
    case '\b':
        if (t.x > t.left) --t.x;
        return;
    default:
        break;
    }
    t.cell[t.y - 1][t.x - 1] = uint16_t(ch | t.attr << 8);
    // Wrapping at the window's right edge: with right 80, a character written at x 80 sends x back
    // to left and moves down a line, scrolling when already at the bottom.
    if (++t.x > t.right) {
        t.x = t.left;
        new_line();
    }
}

void show() {
    if (!detail::text_screen_shown()) detail::show_text_screen(true);
}

} // namespace

namespace detail {

void argb_palette16(uint32_t out[16]) {
    static const uint32_t pal[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) out[i] = 0xFF000000u | pal[i];
}

// Draws 80x25 cells of 8x16 pixels, a 640x400 picture; pitch counts uint32_t pixels per row, not
// bytes. The background takes attribute bits 4-6 only, so bit 7 does not reach the picture.
void render_text_screen(uint32_t *pixels, int pitch) {
    uint32_t pal[16];
    argb_palette16(pal);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            uint16_t cell = t.cell[r][c];
            const uint8_t *glyph = font8x16[cell & 0xFF];
            uint32_t fg = pal[(cell >> 8) & 0x0F], bg = pal[(cell >> 12) & 0x07];
            bool here = t.cursor != 0 && r == t.y - 1 && c == t.x - 1;
            for (int gy = 0; gy < 16; ++gy) {
                uint8_t bits = glyph[gy];
                if (here && (t.cursor == 1 || gy >= 14)) bits = 0xFF;
                uint32_t *px = pixels + (r * 16 + gy) * pitch + c * 8;
                for (int gx = 0; gx < 8; ++gx) px[gx] = (bits & (0x80 >> gx)) ? fg : bg;
            }
        }
    }
}

void text_key(uint8_t code) {
    t.keys.push_back(code);
}

} // namespace detail

void con_open() {
    detail::show_text_screen(true);
}

// Invalid windows are ignored, as the console library did.
void con_window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom)
        return;
    t.left = left;
    t.top = top;
    t.right = right;
    t.bottom = bottom;
    t.x = left;
    t.y = top;
    changed();
}

void con_gotoxy(int x, int y) {
    // Coordinates are relative to the window: in a window starting at column 11, x 3 is screen
    // column 13, and positions outside the window are ignored.
    if (x < 1 || y < 1 || x > t.right - t.left + 1 || y > t.bottom - t.top + 1) return;
    t.x = t.left + x - 1;
    t.y = t.top + y - 1;
    changed();
}

int con_wherex() {
    return t.x - t.left + 1;
}
int con_wherey() {
    return t.y - t.top + 1;
}

void con_textcolor(int colour) {
    // Mask 8Fh keeps the colour's foreground nibble and its bit 7, while the background bits 4-6
    // stay as they were.
    t.attr = uint8_t((t.attr & 0x70) | (colour & 0x8F));
}
void con_textbackground(int colour) {
    t.attr = uint8_t((t.attr & 0x8F) | ((colour & 7) << 4));
}

void con_clrscr() {
    show();
    for (int r = t.top; r <= t.bottom; ++r)
        for (int c = t.left; c <= t.right; ++c) t.cell[r - 1][c - 1] = uint16_t(' ' | t.attr << 8);
    t.x = t.left;
    t.y = t.top;
    changed();
}

void con_clreol() {
    for (int c = t.x; c <= t.right; ++c) t.cell[t.y - 1][c - 1] = uint16_t(' ' | t.attr << 8);
    changed();
}

void con_setcursortype(int type) {
    t.cursor = type < 0 || type > 2 ? 2 : type;
    changed();
}

void con_puts(const char *text) {
    if (!text) return;
    show();
    for (const char *p = text; *p; ++p) put_char(uint8_t(*p));
    changed();
}

// Blocks until a key is queued, pumping window events and sleeping 2 ms after each pump that
// leaves the queue empty.
int con_getch() {
    show();
    while (t.keys.empty()) {
        pump();
        if (t.keys.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    uint8_t k = t.keys.front();
    t.keys.pop_front();
    return k;
}

bool con_kbhit() {
    pump();
    return !t.keys.empty();
}

// Takes absolute screen coordinates, not window-relative ones, and returns 0 outside 1-80 by 1-25.
uint16_t con_cell(int x, int y) {
    if (x < 1 || y < 1 || x > kCols || y > kRows) return 0;
    return t.cell[y - 1][x - 1];
}

} // namespace plat
