// The emulated text screen: writing inside the window, and reading keys.
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// con_cell packs a cell into one value: the low byte is the character, and the higher bits, read
// by attr, are the colour attribute.
char ch(int x, int y) {
    return char(plat::con_cell(x, y) & 0xFF);
}
int attr(int x, int y) {
    return plat::con_cell(x, y) >> 8;
}

// Reads n cells rightwards from (x, y) in screen coordinates, not window coordinates, so the tests
// can look both inside and outside a narrowed window.
std::string row(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch(x + i, y);
    return s;
}

struct TextScreen : ::testing::Test {
    // The console is global state, so every test starts from a full 80x25 window with colour 7 on
    // 0, a cleared screen and an empty key queue.
    void SetUp() override {
        plat::con_open();
        plat::con_window(1, 1, 80, 25);
        plat::con_textcolor(7);
        plat::con_textbackground(0);
        plat::con_clrscr();
        while (plat::con_kbhit()) plat::con_getch();
    }
};

TEST_F(TextScreen, WritesInColoursAndAdvances) {
    plat::con_gotoxy(10, 5);
    plat::con_textcolor(15);
    plat::con_textbackground(1);
    plat::con_puts("Hola");
    EXPECT_EQ(row(10, 5, 4), "Hola");
    // The attribute is background times 16 plus foreground: 1 * 16 + 15 = 0x1F.
    EXPECT_EQ(attr(10, 5), 0x1F);
    // The cursor moves one column per character: 10 + 4 = 14.
    EXPECT_EQ(plat::con_wherex(), 14);
    EXPECT_EQ(plat::con_wherey(), 5);
    plat::con_gotoxy(81, 5); // outside: ignored
    EXPECT_EQ(plat::con_wherex(), 14);
}

TEST_F(TextScreen, WrapsAndScrollsInsideTheWindow) {
    plat::con_gotoxy(1, 3);
    plat::con_puts("fuera");
    // After this call, positions are relative to the window (screen columns 11-15, rows 3-4), and
    // the cursor goes to the window's top-left.
    plat::con_window(11, 3, 15, 4); // 5 columns, 2 rows
    EXPECT_EQ(plat::con_wherex(), 1);
    // Only five characters fit on a window row, so "fg" wraps onto the second row.
    plat::con_puts("abcdefg");
    EXPECT_EQ(row(11, 3, 5), "abcde");
    EXPECT_EQ(row(11, 4, 5), "fg   ");
    // "hi" follows "fg", then \r\n goes below the last window row, so the window scrolls up one
    // line and "XY" lands on the cleared bottom row.
    plat::con_puts("hi\r\nXY");
    // the window scrolled one line; text outside it stays
    EXPECT_EQ(row(11, 3, 5), "fghi ");
    EXPECT_EQ(row(11, 4, 5), "XY   ");
    EXPECT_EQ(row(1, 3, 5), "fuera");
    EXPECT_EQ(row(16, 3, 2), "  ");
    // Window position (2, 1) is screen (12, 3); clreol clears from there to the window's right
    // edge only, so "f" survives.
    plat::con_gotoxy(2, 1);
    plat::con_clreol();
    EXPECT_EQ(row(11, 3, 5), "f    ");
    plat::con_clrscr();
    EXPECT_EQ(row(11, 3, 5), "     ");
    EXPECT_EQ(row(1, 3, 5), "fuera");
}

// A key with no character code comes back as two codes, 0 and then the scan code, as in {0x3B,
// false, {0, 0x3B}}; {0x1C, true} still gives 0x0D, so the extended flag alone does not cause the
// 0 prefix.
TEST_F(TextScreen, GetchCodes) {
    struct Case {
        uint8_t scan;
        bool extended;
        std::vector<int> codes;
    } cases[] = {
        {0x1C, false, {0x0D}},   {0x01, false, {0x1B}},    {0x1E, false, {'a'}},
        {0x02, false, {'1'}},    {0x39, false, {' '}},     {0x48, true, {0, 0x48}},
        {0x50, true, {0, 0x50}}, {0x3B, false, {0, 0x3B}}, {0x1C, true, {0x0D}},
    };
    for (const Case &c : cases) {
        plat::test::tap_key(c.scan, c.extended);
        std::vector<int> got;
        while (plat::con_kbhit()) got.push_back(plat::con_getch());
        EXPECT_EQ(got, c.codes) << "scan " << int(c.scan);
    }
    plat::test::press_key(0x2A); // shift
    plat::test::tap_key(0x23);
    plat::test::release_key(0x2A);
    EXPECT_EQ(plat::con_getch(), 'H');
    EXPECT_FALSE(plat::con_kbhit());
}

void ignore(uint8_t) {}

TEST_F(TextScreen, KeysGoToTheHandlerInsteadWhileOneIsInstalled) {
    // While a handler is installed, key events reach it and never enter the queue that con_kbhit
    // reads.
    plat::set_keyboard_handler(ignore);
    plat::test::tap_key(0x1E);
    plat::set_keyboard_handler(nullptr);
    EXPECT_FALSE(plat::con_kbhit());
}

TEST_F(TextScreen, PictureShowsTheCharacters) {
    plat::con_textcolor(14);
    plat::con_textbackground(4);
    plat::con_gotoxy(1, 1);
    plat::con_setcursortype(0);
    plat::con_puts("\xDB ");
    int w, h;
    auto pic = plat::test::frame_rgb(&w, &h);
    // 640x400 over 80x25 cells gives 8x16 pixels per cell, so pic[8 * 3] is the top-left pixel of
    // the second cell.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    EXPECT_EQ(pic[0], 0xFF); // full block in yellow
    EXPECT_EQ(pic[2], 0x55);
    EXPECT_EQ(pic[8 * 3], 0xAA); // the space after it: red background
    EXPECT_EQ(pic[8 * 3 + 1], 0);
}

} // namespace
