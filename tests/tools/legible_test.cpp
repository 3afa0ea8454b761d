// The figures the data check judges pictures by.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lib/gen_legible.h"

TEST(Legible, LuminanceAndContrastFollowTheAccessibilityFormula) {
    EXPECT_DOUBLE_EQ(chk::luminance(0, 0, 0), 0.0);
    EXPECT_NEAR(chk::luminance(63, 63, 63), 1.0, 1e-9);
    EXPECT_NEAR(chk::luminance(0, 63, 0), 0.7152, 1e-9);
    // 32/63 is about 0.508 in sRGB, 0.222 linear.
    EXPECT_NEAR(chk::luminance(32, 32, 32), 0.222, 0.002);
    EXPECT_NEAR(chk::contrast(0.0, 1.0), 21.0, 1e-9);
    EXPECT_NEAR(chk::contrast(1.0, 0.0), 21.0, 1e-9);
}

TEST(Legible, EdgeServesBrightGroundAndCoreServesDarkGround) {
    struct Caso {
        double edge, core, lo, hi, expected;
    };
    const Caso casos[] = {
        // Ink edge, white core: the weaker end is the dark one, against the core.
        {0.0, 1.0, 0.05, 0.6, 1.05 / 0.10},
        // Both edge and core mid grey on a ground spanning them: 1.0 at best.
        {0.2, 0.2, 0.2, 0.2, 1.0},
        // No ink edge: the core alone against the bright end.
        {0.5, 0.5, 0.0, 0.9, 0.95 / 0.55},
    };
    for (const Caso &c : casos)
        EXPECT_NEAR(chk::band_contrast(c.edge, c.core, c.lo, c.hi), c.expected, 1e-9);
}

TEST(Legible, SpriteEdgeIsItsRingAndCoreTheRest) {
    uint8_t pal[768] = {};
    pal[1 * 3] = pal[1 * 3 + 1] = pal[1 * 3 + 2] = 0;  // ink
    pal[2 * 3] = pal[2 * 3 + 1] = pal[2 * 3 + 2] = 63; // white
    // A 6x4 sprite: a transparent column, then a 4x4 block ringed in ink.
    const std::vector<uint8_t> px = {0, 1, 1, 1, 1, 0, //
                                     0, 1, 2, 2, 1, 0, //
                                     0, 1, 2, 2, 1, 0, //
                                     0, 1, 1, 1, 1, 0};
    chk::Sprite s = chk::sprite_figures(6, 4, px.data(), pal);
    EXPECT_EQ(s.pixels, 16);
    EXPECT_DOUBLE_EQ(s.edge, 0.0);
    EXPECT_NEAR(s.core, 1.0, 1e-9);
    // The table's pick against an exact colour: the largest component apart.
    EXPECT_DOUBLE_EQ(chk::dac_error(pal, 2, 60.5, 63, 62), 2.5);
}
