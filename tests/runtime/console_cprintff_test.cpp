// Formatted output on the text console.
#include "platform/platform.h"
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cprintff, WritesAtThePositionAndAdvances) {
    plat::con_window(1, 1, 80, 25);
    plat::con_clrscr();
    plat::con_gotoxy(7, 3);
    // cprintff writes at the cursor in the current window and moves the cursor, as con_puts does.
    cprintff("%d", 5);
    EXPECT_EQ(plat::con_cell(7, 3) & 0xFF, '5');
    EXPECT_EQ(plat::con_wherex(), 8);
    EXPECT_EQ(plat::con_wherey(), 3);
    // %3d pads to three places: -4 becomes " -4", giving "X: -4;Y: 17" of 11 characters.
    cprintff("X:%3d;Y:%3d", -4, 17);
    std::string s;
    for (int x = 8; x < 8 + 11; ++x) s += char(plat::con_cell(x, 3) & 0xFF);
    EXPECT_EQ(s, "X: -4;Y: 17");
    EXPECT_STREQ(vatoutstring, "X: -4;Y: 17");
}

TEST(Cprintff, LongTextIsCutAtTheBuffer) {
    std::string big(1000, 'z');
    plat::con_clrscr();
    cprintff("%s", big.c_str());
    // The formatted text is cut to the size of vatoutstring, less one byte for the terminator.
    EXPECT_EQ(std::string(vatoutstring).size(), sizeof vatoutstring - 1);
}

} // namespace
