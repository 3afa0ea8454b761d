// Mouse steering relative to the screen's centre.
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/raton.h"

#include <gtest/gtest.h>

namespace {

// The pointer starts at the centre (320, 240) of a 640x480 mode, inside a window of 0..635 by
// 0..475, and the pump makes the driver read that position.
struct MouseDriver : ::testing::Test {
    void SetUp() override {
        plat::set_video_mode(640, 480);
        ms_define_window(0, 0, 635, 475);
        plat::mouse_set_position(320, 240);
        plat::pump();
    }
};

// Each case moves from the centre; GestionaRaton returns the reading before it puts the pointer
// back. The bits are 0x01 up, 0x02 down, 0x04 left and 0x08 right, combined as in (-4, 7) giving
// 0x04|0x02 = 0x06.
TEST_F(MouseDriver, ReportsTheMovementSinceTheLastCall) {
    ASSERT_EQ(m_init(), -1);
    struct Case {
        int dx, dy;
        uint8_t bits;
    } cases[] = {{0, 0, 0},     {-3, 0, 0x04}, {5, 0, 0x08},
                 {0, -1, 0x01}, {0, 2, 0x02},  {-4, 7, 0x06}};
    for (const Case &c : cases) {
        plat::test::move_mouse(c.dx, c.dy);
        int16_t x, y;
        EXPECT_EQ(GestionaRaton(&x, &y), c.bits) << c.dx << "," << c.dy;
        EXPECT_EQ(x, 320 + c.dx);
        EXPECT_EQ(y, 240 + c.dy);
    }
    int16_t x, y;
    m_getpos(&x, &y);
    EXPECT_EQ(x, 320); // back at the centre
    EXPECT_EQ(y, 240);
}

// Button 1 alone gives 0x10 and button 2 alone gives 0x20.
TEST_F(MouseDriver, OneButtonAtATime) {
    int16_t x, y;
    plat::test::mouse_button(1, true);
    EXPECT_EQ(GestionaRaton(&x, &y), 0x10);
    plat::test::mouse_button(2, true);
    EXPECT_EQ(GestionaRaton(&x, &y), 0); // both: neither
    plat::test::mouse_button(1, false);
    EXPECT_EQ(GestionaRaton(&x, &y), 0x20);
    plat::test::mouse_button(2, false);
    EXPECT_EQ(GestionaRaton(&x, &y), 0);
}

// A move far past the window is clamped to its edges: x to the left edge 10, y to the bottom edge
// 200.
TEST_F(MouseDriver, DefinedWindowLimitsThePointer) {
    ms_define_window(10, 20, 100, 200);
    plat::test::move_mouse(-1000, 1000);
    int16_t x, y;
    m_getpos(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 200);
}

// Counts pump calls; on the fifth the hook releases button 1.
int pumps = 0;
void release_after_a_while() {
    if (++pumps == 5) plat::test::mouse_button(1, false);
}

// m_espera(0, 1) pumps until no button is down, so it must take at least five pumps; m_getpos then
// reports button state 0.
TEST_F(MouseDriver, EsperaWaitsUntilNoButtonIsDown) {
    plat::test::mouse_button(1, true);
    plat::pump();
    m_espera(0, 0); // no wait asked
    plat::test::set_pump_hook(release_after_a_while);
    m_espera(0, 1);
    plat::test::set_pump_hook(nullptr);
    EXPECT_GE(pumps, 5);
    int16_t x, y;
    EXPECT_EQ(m_getpos(&x, &y), 0);
}

} // namespace
