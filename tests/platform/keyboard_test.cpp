// Keys reach the handler as set-1 bytes from real SDL events.
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> got;
void record(uint8_t b) {
    got.push_back(b);
}

struct Keyboard : ::testing::Test {
    void SetUp() override {
        plat::delay_ms(61); // the last key changes of an earlier test go out
        got.clear();
        plat::set_keyboard_handler(record);
    }
    void TearDown() override { plat::set_keyboard_handler(nullptr); }
};

struct Case {
    uint8_t code;
    bool extended;
};

TEST_F(Keyboard, PressAndReleaseGiveMakeAndBreakCodes) {
    const Case cases[] = {{0x1E, false}, {0x48, true}, {0x48, false}, {0x1D, true},
                          {0x1C, true},  {0x52, true}, {0x35, true},  {0x44, false}};
    for (const Case &c : cases) {
        got.clear();
        plat::test::tap_key(c.code, c.extended);
        std::vector<uint8_t> want;
        if (c.extended) want.push_back(0xE0);
        want.push_back(c.code);
        if (c.extended) want.push_back(0xE0);
        want.push_back(uint8_t(c.code | 0x80));
        EXPECT_EQ(got, want) << "code " << int(c.code) << " extended " << c.extended;
    }
}

TEST_F(Keyboard, HeldKeyRepeatsAreInvisible) {
    plat::test::press_key(0x1E);
    plat::test::press_key(0x1E);
    plat::test::press_key(0x1E);
    plat::test::release_key(0x1E);
    plat::test::release_key(0x1E); // a second release of a key not held
    plat::delay_ms(31);
    EXPECT_EQ(got, (std::vector<uint8_t>{0x1E, 0x9E}));
}

TEST_F(Keyboard, AltEnterTogglesFullScreenWithoutReachingTheProgram) {
    plat::test::press_key(0x38);
    plat::test::press_key(0x1C);
    plat::test::release_key(0x1C);
    plat::test::release_key(0x38);
    plat::delay_ms(31);
    EXPECT_EQ(got, (std::vector<uint8_t>{0x38, 0xB8}));
    plat::test::press_key(0x38);
    plat::test::tap_key(0x1C); // back to a window
    plat::test::release_key(0x38);
    plat::delay_ms(31);
}

// With no frame shown, a key's state is held 30 ms; unpaced, a few pumps, so
// that a stalled pump on a busy machine does not let a change through early.
TEST_F(Keyboard, UnpacedRunsHoldAKeyForPumpsNotMilliseconds) {
    for (bool unpaced : {false, true}) {
        got.clear();
        plat::set_unpaced(unpaced);
        plat::test::press_key(0x1E);
        plat::pump();
        plat::test::release_key(0x1E);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        plat::pump();
        EXPECT_EQ(got.size(), unpaced ? 1u : 2u) << "unpaced " << unpaced;
        for (int i = 0; i < 4; i++) plat::pump();
        EXPECT_EQ(got, (std::vector<uint8_t>{0x1E, 0x9E})) << "unpaced " << unpaced;
    }
    plat::set_unpaced(false);
}

TEST(KeyTable, EveryCodeOfThePcKeyboardRoundTrips) {
    for (int code = 0x01; code <= 0x58; ++code) {
        if (code == 0x54 || code == 0x55) continue; // SysRq and an unused code
        SDL_Scancode sc = plat::detail::scancode_of(uint8_t(code), false);
        ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << code;
        EXPECT_EQ(plat::detail::set1_of(sc).code, code);
        EXPECT_FALSE(plat::detail::set1_of(sc).extended);
    }
    for (int code :
         {0x1C, 0x1D, 0x35, 0x38, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) {
        SDL_Scancode sc = plat::detail::scancode_of(uint8_t(code), true);
        ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << code;
        EXPECT_TRUE(plat::detail::set1_of(sc).extended);
    }
}

} // namespace
