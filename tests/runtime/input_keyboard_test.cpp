// The keyboard handler and the key-state table.
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// Each test starts with the table all zero and exactly one creation in force, so num is 1;
// TearDown unwinds every creation so the next test finds no handler of this code installed.
struct KeyboardScan : ::testing::Test {
    void SetUp() override {
        plat::delay_ms(61); // the last key changes of an earlier test go out
        std::memset(RASTREO, 0, sizeof RASTREO);
        while (num > 0) pDestruirRastreo();
        pCrearRastreo();
    }
    void TearDown() override {
        while (num > 0) pDestruirRastreo();
    }
};

// A press sets its entry to 1 and letramia to the scan code; letramia still holds 0x1E after the
// release has gone through.
TEST_F(KeyboardScan, PressAndReleaseOfA) {
    plat::test::press_key(0x1E);
    plat::pump();
    EXPECT_EQ(RASTREO[0x1E], 1);
    EXPECT_EQ(letramia, 0x1E);
    plat::test::release_key(0x1E);
    plat::pump();
    EXPECT_EQ(RASTREO[0x1E], 1); // held for 30 ms while no frame is shown
    plat::delay_ms(31);
    EXPECT_EQ(RASTREO[0x1E], 0);
    EXPECT_EQ(letramia, 0x1E);
}

// The extended flag does not pick a separate entry: the arrow and keypad 8 both set RASTREO[0x48],
// and the extended press also zeroes RASTREO[0x60], which was preset to 1.
TEST_F(KeyboardScan, ExtendedKeysLandOnTheirKeypadTwinsAndClear60h) {
    RASTREO[0x60] = 1;
    plat::test::press_key(0x48, true); // the separate up arrow
    plat::pump();
    EXPECT_EQ(RASTREO[0x48], 1);
    EXPECT_EQ(RASTREO[0x60], 0);
    plat::test::release_key(0x48, true);
    // Waits out the 30 ms delayed release so the keypad press starts from 0.
    plat::delay_ms(31);
    plat::test::press_key(0x48); // keypad 8: the same entry
    plat::pump();
    EXPECT_EQ(RASTREO[0x48], 1);
    plat::test::release_key(0x48);
    plat::delay_ms(31);
    EXPECT_EQ(RASTREO[0x48], 0);
}

// A handler that does nothing, installed before the first creation so the test can see it
// restored.
void earlier(uint8_t) {}

// The second creation only raises num to 2; the first destroy leaves Captar_teclado installed, and
// only the last one puts back the handler found at the first creation.
TEST_F(KeyboardScan, NestedCreationsOnlyCount) {
    pDestruirRastreo();
    plat::set_keyboard_handler(earlier);
    pCrearRastreo();
    pCrearRastreo();
    EXPECT_EQ(num, 2);
    pDestruirRastreo();
    EXPECT_EQ(plat::keyboard_handler(), &Captar_teclado);
    pDestruirRastreo();
    EXPECT_EQ(plat::keyboard_handler(), &earlier); // the previous one is back
    plat::set_keyboard_handler(nullptr);
}

// With num at 0 the release reaches no handler, so the entry stays at 1.
TEST_F(KeyboardScan, EntriesKeepTheirStateAcrossRemoval) {
    plat::test::press_key(0x39);
    plat::pump();
    pDestruirRastreo();
    EXPECT_EQ(RASTREO[0x39], 1);
    plat::test::release_key(0x39);
    plat::pump();
    EXPECT_EQ(RASTREO[0x39], 1); // nobody listens now
}

// With num already 0, a third destroy exits with status 1 and the message; the death test runs
// this in a child process.
TEST(KeyboardScanDeathTest, DestroyingWhatWasNeverCreated) {
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO); // the message goes to standard output
            pCrearRastreo();
            pCrearRastreo();
            pDestruirRastreo();
            pDestruirRastreo();
            pDestruirRastreo();
        },
        ::testing::ExitedWithCode(1), "Error al Destruir un Rastreo No Creado\n\r");
}

// Scan code 0x58 arriving during the pump ends the process with 255, so std::exit(0) is never
// reached.
TEST(KeyboardScanDeathTest, F12EndsTheProgramWith255) {
    EXPECT_EXIT(
        {
            plat::set_video_mode(320, 200);
            pCrearRastreo();
            plat::test::press_key(0x58);
            plat::pump();
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
}

// Runs inside each pump, so the wait loop of EsperaTeclado sees the space key released.
void release_space() {
    plat::test::release_key(0x39);
}

// EsperaTeclado keeps pumping until the entry it points to reads 0, which includes the 30 ms
// delayed release.
TEST_F(KeyboardScan, EsperaTecladoWaitsForTheRelease) {
    plat::test::press_key(0x39);
    plat::pump();
    ASSERT_EQ(RASTREO[0x39], 1);
    plat::test::set_pump_hook(release_space);
    EsperaTeclado(&RASTREO[0x39]);
    plat::test::set_pump_hook(nullptr);
    EXPECT_EQ(RASTREO[0x39], 0);
}

} // namespace
