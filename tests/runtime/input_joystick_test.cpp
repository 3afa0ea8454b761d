// Joystick readings through the game port, with a virtual device.
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/joystick.h"

#include <gtest/gtest.h>

namespace {

void calibrate(int32_t left, int32_t cx, int32_t right, int32_t up, int32_t cy, int32_t down) {
    JOY_MAXLEFT = left;
    JOY_CENTROX = cx;
    JOY_MAXRIGHT = right;
    JOY_MAXUP = up;
    JOY_CENTROY = cy;
    JOY_MAXDOWN = down;
}

// The raw count of stick 1's x axis for a device value.
int raw_x(int16_t value) {
    plat::test::joystick_axis(0, 0, value);
    calibrate(0, 0, 0, 0, 0, 0);
    GestionaJoystick(1);
    return JOYX;
}

// A device value whose raw x count is n (the map is monotonic).
int16_t value_for(int n) {
    int lo = -32768, hi = 32767;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (raw_x(int16_t(mid)) < n) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return int16_t(lo);
}

// Both kinds of device: a raw joystick, and a game controller whose raw axes and
// buttons come in SDL's standard order (left stick, right stick; south, east,
// west, north), so that the same raw writes reach the same game-port readings.
struct Joystick : ::testing::TestWithParam<bool> {
    void SetUp() override {
        if (GetParam())
            plat::test::attach_pad(0);
        else
            plat::test::attach_joystick(0);
    }
    void TearDown() override {
        plat::test::detach_joysticks();
        calibrate(0, 0, 0, 0, 0, 0);
    }
};

TEST_P(Joystick, ThresholdsAreHalfTheDistanceFromTheCentre) {
    // calibration MAXLEFT 10, CENTROX 100, MAXRIGHT 200 (and the same for y)
    const int counts[] = {44, 45, 100, 150, 151};
    int16_t value[5];
    for (int i = 0; i < 5; ++i) {
        value[i] = value_for(counts[i]);
        ASSERT_EQ(raw_x(value[i]), counts[i]);
    }
    auto read = [&](int xi, int yi) {
        plat::test::joystick_axis(0, 0, value[xi]);
        plat::test::joystick_axis(0, 1, value[yi]);
        calibrate(10, 100, 200, 10, 100, 200);
        return GestionaJoystick(1);
    };
    struct Case {
        int xi, yi;
        uint8_t bits;
    } cases[] = {{0, 2, 0x04}, {1, 2, 0}, {3, 2, 0},    {4, 2, 0x08}, {2, 0, 0x01},
                 {2, 1, 0},    {2, 3, 0}, {2, 4, 0x02}, {0, 4, 0x06}};
    for (const Case &c : cases) {
        EXPECT_EQ(read(c.xi, c.yi), c.bits) << "x " << counts[c.xi] << " y " << counts[c.yi];
        EXPECT_EQ(JOYX, counts[c.xi] - 100);
        EXPECT_EQ(JOYY, counts[c.yi] - 100);
    }
}

TEST_P(Joystick, ButtonsOfBothSticks) {
    calibrate(0, 0, 100000, 0, 0, 100000); // no direction can trigger
    plat::test::joystick_button(0, 0, true);
    EXPECT_EQ(GestionaJoystick(1), 0x10);
    plat::test::joystick_button(0, 0, false);
    plat::test::joystick_button(0, 1, true);
    EXPECT_EQ(GestionaJoystick(1), 0x20);
    plat::test::joystick_button(0, 1, false);
    plat::test::joystick_button(0, 2, true); // the device's third button is stick 2's first
    EXPECT_EQ(GestionaJoystick(1), 0);
    EXPECT_EQ(GestionaJoystick(2), 0x10);
}

INSTANTIATE_TEST_SUITE_P(Devices, Joystick, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Pad" : "Raw"; });

// A game controller: the d-pad gives full deflection and wins over the stick;
// south and east are the two buttons; a second pad is stick 2.
TEST(Pad, DpadStickAndButtonsGiveTheStickBits) {
    using plat::test::PadAxis;
    using plat::test::PadButton;
    plat::test::attach_pad(0);
    calibrate(20, 220, 420, 20, 220, 420);
    struct Case {
        PadButton button; // held with the stick where the case puts it
        PadAxis axis;
        int16_t value;
        uint8_t bits;
    } cases[] = {
        {PadButton::Left, PadAxis::LeftX, 0, 0x04},
        {PadButton::Right, PadAxis::LeftX, -32768, 0x08}, // the d-pad wins
        {PadButton::Up, PadAxis::LeftY, 0, 0x01},
        {PadButton::Down, PadAxis::LeftY, 0, 0x02},
        {PadButton::South, PadAxis::LeftX, -32768, 0x14},
        {PadButton::East, PadAxis::LeftY, 32767, 0x22},
        {PadButton::West, PadAxis::RightX, 32767, 0}, // the right stick is not stick 1
    };
    for (const Case &c : cases) {
        plat::test::pad_button(0, c.button, true);
        plat::test::pad_axis(0, c.axis, c.value);
        EXPECT_EQ(GestionaJoystick(1), c.bits) << int(c.button);
        plat::test::pad_button(0, c.button, false);
        plat::test::pad_axis(0, c.axis, 0);
    }
    EXPECT_EQ(GestionaJoystick(1), 0);

    plat::test::attach_pad(1);
    plat::test::pad_button(1, PadButton::Left, true);
    plat::test::pad_button(1, PadButton::East, true);
    EXPECT_EQ(GestionaJoystick(2), 0x24);
    EXPECT_EQ(GestionaJoystick(1), 0);
    plat::test::detach_joysticks();
    calibrate(0, 0, 0, 0, 0, 0);
}

TEST(JoystickNoDevice, ReportsTheCentreAtOnce) {
    calibrate(10, 100, 200, 10, 100, 200);
    uint32_t t = plat::ticks_ms();
    EXPECT_EQ(GestionaJoystick(1), 0);
    EXPECT_EQ(GestionaJoystick(2), 0);
    EXPECT_LT(plat::ticks_ms() - t, 100u);
    EXPECT_EQ(JOYX, 0);
    EXPECT_EQ(JOYY, 0);
    calibrate(0, 0, 0, 0, 0, 0);
}

TEST(JoystickNoDevice, InvalidStickNumber) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(GestionaJoystick(3), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid stick 3\n");
}

// Calibration: each step waits for button A with the stick at a corner.
int step = 0;
int16_t corner_lo = 0, corner_hi = 0, middle = 0;

void play_calibration() {
    // the prompt on screen tells which step is running
    uint16_t c6 = plat::con_cell(6 + 31, 10), c17 = plat::con_cell(17, 10);
    int shown = (c17 & 0xFF) == 'M' && (plat::con_cell(17 + 21, 10) & 0xFF) == 'c' ? 2
                : (c6 & 0xFF) == 'S'                                               ? 0
                : (c6 & 0xFF) == 'I'                                               ? 1
                                                                                   : -1;
    if (shown < 0 || shown < step) return;
    step = shown + 1;
    int16_t v = shown == 0 ? corner_lo : shown == 1 ? corner_hi : middle;
    plat::test::joystick_axis(0, 0, v);
    plat::test::joystick_axis(0, 1, v);
    plat::test::joystick_button(0, 0, true);
}

void release_button() {
    plat::test::joystick_button(0, 0, false);
}

void calibration_hook() {
    release_button();
    play_calibration();
}

TEST_P(Joystick, CalibrationStoresTheThreeReadings) {
    corner_lo = -30000;
    corner_hi = 30000;
    middle = 0;
    int lo = raw_x(corner_lo), hi = raw_x(corner_hi), mid = raw_x(middle);
    plat::con_open();
    plat::con_window(1, 1, 80, 25);
    step = 0;
    plat::test::set_pump_hook(calibration_hook);
    EXPECT_EQ(CentraJoystick(), 1);
    plat::test::set_pump_hook(nullptr);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(JOY_MAXLEFT, lo);
    EXPECT_EQ(JOY_MAXUP, lo);
    EXPECT_EQ(JOY_MAXRIGHT, hi);
    EXPECT_EQ(JOY_MAXDOWN, hi);
    EXPECT_EQ(JOY_CENTROX, mid);
    EXPECT_EQ(JOY_CENTROY, mid);
    std::string last;
    for (int x = 17; x < 17 + 47; ++x) last += char(plat::con_cell(x, 10) & 0xFF);
    EXPECT_EQ(last, "Mueva el Joystick al centro y pulse el boton A.");
}

} // namespace

namespace {

int waits = 0;
void esc_after_a_while() {
    if (++waits == 20) plat::test::tap_key(0x01);
}

TEST(JoystickNoDevice, CalibrationCanBeAbandonedWithEsc) {
    calibrate(11, 22, 33, 44, 55, 66);
    plat::con_open();
    while (plat::con_kbhit()) plat::con_getch();
    waits = 0;
    plat::test::set_pump_hook(esc_after_a_while);
    EXPECT_EQ(CentraJoystick(), 1);
    plat::test::set_pump_hook(nullptr);
    EXPECT_GE(waits, 20);
    // the calibration in force is kept
    EXPECT_EQ(JOY_MAXLEFT, 11);
    EXPECT_EQ(JOY_CENTROX, 22);
    EXPECT_EQ(JOY_MAXRIGHT, 33);
    EXPECT_EQ(JOY_MAXUP, 44);
    EXPECT_EQ(JOY_CENTROY, 55);
    EXPECT_EQ(JOY_MAXDOWN, 66);
    calibrate(0, 0, 0, 0, 0, 0);
}

} // namespace
