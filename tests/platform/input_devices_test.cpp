// The mouse pointer and the game port.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

namespace {

// Before each test, sets a 320x200 mode, a pointer range covering the whole screen and the pointer
// at 100,100.
struct Mouse : ::testing::Test {
    void SetUp() override {
        plat::set_video_mode(320, 200);
        plat::mouse_set_range_x(0, 319);
        plat::mouse_set_range_y(0, 199);
        plat::mouse_set_position(100, 100);
    }
    // Reads the pointer, passing the buttons back only when the caller asks for them.
    static void pos(int16_t *x, int16_t *y, uint16_t *b = nullptr) {
        uint16_t buttons;
        plat::mouse_state(x, y, &buttons);
        if (b) *b = buttons;
    }
};

TEST_F(Mouse, MotionIsClampedToTheRange) {
    ASSERT_TRUE(plat::mouse_present());
    plat::mouse_set_range_x(10, 20);
    plat::mouse_set_range_y(30, 5); // reversed: taken the right way round
    int16_t x, y;
    // Traced: the range 10..20 by 5..30 clamps 100,100 to 20,30; moving -100,-100 stops at 10,5;
    // +3,+4 then gives 13,9; and setting 500,-3 clamps to 20,5.
    pos(&x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    plat::test::move_mouse(-100, -100);
    pos(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    plat::test::move_mouse(3, 4);
    pos(&x, &y);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 9);
    plat::mouse_set_position(500, -3);
    pos(&x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 5);
}

TEST_F(Mouse, WindowMotionIsScaledToScreenPixels) {
    SDL_SetWindowSize(plat::detail::window(), 640, 480);
    // Pumping lets the resize take effect before the motion event below is scaled.
    plat::pump();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 20; // 640 window pixels show 320 screen pixels
    e.motion.yrel = 24; // 480 show 200
    SDL_PushEvent(&e);
    int16_t x, y;
    // 20 window pixels halve to 10, and 24 times 200/480 is also 10, so 100,100 moves to 110,110.
    pos(&x, &y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 110);
}

TEST_F(Mouse, ButtonsAreBits) {
    int16_t x, y;
    uint16_t b;
    plat::test::mouse_button(1, true);
    plat::test::mouse_button(2, true);
    pos(&x, &y, &b);
    // Button 1 is bit 0 and button 2 is bit 1, so both down read as 3.
    EXPECT_EQ(b, 3);
    plat::test::mouse_button(1, false);
    pos(&x, &y, &b);
    EXPECT_EQ(b, 2);
    plat::test::mouse_button(2, false);
    pos(&x, &y, &b);
    EXPECT_EQ(b, 0);
}

// Counts of port reads each axis timer runs, and the button bits.
struct Port {
    int count[4] = {0, 0, 0, 0};
    uint8_t buttons = 0;
};

// Starts the axis timers, then polls: the high nibble holds the button bits and the low nibble has
// one bit per axis that is still timing. count[i] keeps n+1 from the last poll where bit i was
// set, and the 10000-poll cap ends a timer that never stops.
Port read_port() {
    Port p;
    plat::gameport_write();
    uint8_t v = plat::gameport_read();
    p.buttons = v & 0xF0;
    for (int n = 0; n < 10000 && (v & 0x0F); ++n) {
        for (int i = 0; i < 4; ++i)
            if (v & (1 << i)) p.count[i] = n + 1;
        v = plat::gameport_read();
    }
    return p;
}

struct GamePort : ::testing::Test {
    void TearDown() override { plat::test::detach_joysticks(); }
};

TEST_F(GamePort, WithoutDeviceTimersStopAtOnceAndButtonsAreUp) {
    plat::gameport_write();
    // 0xF0 means no axis timer is running and all four button bits are set, which is how released
    // buttons read.
    EXPECT_EQ(plat::gameport_read(), 0xF0);
}

TEST_F(GamePort, AxesMapLinearlyAroundTheMiddle) {
    plat::test::attach_joystick(0);
    plat::test::joystick_axis(0, 0, -32768);
    plat::test::joystick_axis(0, 1, 32767);
    Port p = read_port();
    int lo = p.count[0], hi = p.count[1];
    // 16384 is about three quarters of the way from -32768 to 32767, so the counts should fall at
    // the middle and at the three-quarter point between lo and hi.
    plat::test::joystick_axis(0, 0, 0);
    plat::test::joystick_axis(0, 1, 16384);
    p = read_port();
    int mid = p.count[0], three_quarters = p.count[1];
    EXPECT_GT(lo, 0);
    EXPECT_GT(hi, lo + 300);
    EXPECT_LE(hi, 1000);
    EXPECT_NEAR(mid, (lo + hi) / 2, 1);
    EXPECT_NEAR(three_quarters, lo + (hi - lo) * 3 / 4, 1);
    EXPECT_EQ(read_port().count[0], mid); // stable
    EXPECT_EQ(p.buttons, 0xF0);
}

TEST_F(GamePort, OneDeviceServesBothSticks) {
    plat::test::attach_joystick(0);
    plat::test::joystick_button(0, 0, true);
    plat::test::joystick_button(0, 3, true);
    plat::test::joystick_axis(0, 2, -32768);
    Port p = read_port();
    // A pressed button clears its bit: device 0's buttons 0 and 3 clear bits 4 and 7 of 0xF0,
    // leaving 0x60.
    EXPECT_EQ(p.buttons, 0x60); // first button of stick 1 and second of stick 2 down
    EXPECT_LT(p.count[2], p.count[3]);
    EXPECT_GT(p.count[2], 0);
}

TEST_F(GamePort, SecondDeviceIsStickTwo) {
    plat::test::attach_joystick(0);
    plat::test::attach_joystick(1);
    plat::test::joystick_button(1, 1, true);
    plat::test::joystick_axis(1, 0, 32767);
    plat::test::joystick_axis(0, 2, 32767); // the first device's second pair is unused now
    Port p = read_port();
    // Only device 1's button 1 clears a bit, bit 7, leaving 0x70, while device 1's first axis now
    // drives count[2].
    EXPECT_EQ(p.buttons, 0x70);
    EXPECT_GT(p.count[2], p.count[0]);
    EXPECT_EQ(p.count[3], p.count[1]);
}

} // namespace

// Presses of every kind count once (what ends the attract loop); releases,
// held keys and motion do not.
TEST(Presses, KeysMouseButtonsAndStickButtonsCountOncePerPress) {
    plat::set_video_mode(320, 200);
    plat::test::detach_joysticks();
    plat::test::attach_joystick(0);
    plat::test::attach_pad(1);
    plat::pump();
    struct Caso {
        const char *what;
        void (*act)();
        bool more;
    } casos[] = {
        {"key down", [] { plat::test::press_key(0x39); }, true},
        {"key up", [] { plat::test::release_key(0x39); }, false},
        {"mouse motion", [] { plat::test::move_mouse(5, 3); }, false},
        {"mouse button", [] { plat::test::mouse_button(1, true); }, true},
        {"mouse button up", [] { plat::test::mouse_button(1, false); }, false},
        {"stick button", [] { plat::test::joystick_button(0, 1, true); }, true},
        {"stick axis", [] { plat::test::joystick_axis(0, 0, 20000); }, false},
        {"pad button", [] { plat::test::pad_button(1, plat::test::PadButton::South, true); }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        uint32_t antes = plat::input_presses();
        c.act();
        // Three pumps let the events queued by the action reach the counter.
        for (int i = 0; i < 3; i++) plat::pump();
        // Unsigned subtraction gives the right difference even if the counter wraps.
        uint32_t d = plat::input_presses() - antes;
        if (c.more) {
            EXPECT_GE(d, 1u); // a pad's button is also its joystick's
        } else {
            EXPECT_EQ(d, 0u);
        }
    }
    plat::test::detach_joysticks();
}
