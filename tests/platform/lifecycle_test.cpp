// Exits, the window-close request and the periodic tick.
#include "platform/platform.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Each hook writes one letter to stderr, so the death test can read from the output the order in
// which the hooks ran.
void hook_a() {
    std::fputs("A", stderr);
}
void hook_b() {
    std::fputs("B", stderr);
}

// Hooks A then B are registered, so "BA" on stderr shows the last registered ran first, and the
// child must still end with the 7 it passed to exit_program.
TEST(ExitDeathTest, HooksRunLastFirstAndStatusIsKept) {
    EXPECT_EXIT(
        {
            plat::set_video_mode(320, 200);
            plat::register_exit_hook(hook_a);
            plat::register_exit_hook(hook_b);
            plat::exit_program(7);
        },
        ::testing::ExitedWithCode(7), "BA");
}

// If pump returns after the close request, std::exit(0) ends the child with 0 instead, and the
// test fails.
TEST(ExitDeathTest, ClosingTheWindowWithoutHandlerEndsWith255) {
    EXPECT_EXIT(
        {
            plat::set_video_mode(320, 200);
            plat::test::close_window_request();
            plat::pump();
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "");
}

// Atomic because count_tick runs on the tick thread while the test thread reads and resets it.
std::atomic<int> ticks{0};
void count_tick() {
    ++ticks;
}
// Only touched on the test thread, from the handler that pump calls.
int closes = 0;
void on_close() {
    ++closes;
}

TEST(Quit, CloseRequestCallsTheHandler) {
    plat::set_quit_handler(on_close);
    plat::test::close_window_request();
    plat::pump();
    plat::set_quit_handler(nullptr);
    // Exactly one call: a single close request gives a single handler call.
    EXPECT_EQ(closes, 1);
}

// Both ways out must end with the requested code while the tick thread is still running:
// exit_program after the tick has run a while, and std::exit straight after the start.
TEST(ExitDeathTest, ExitWhileTheTickRunsIsClean) {
    EXPECT_EXIT(
        {
            plat::start_tick(count_tick, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            plat::exit_program(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            plat::start_tick(count_tick, 200);
            std::exit(4); // the atexit handler stops the thread
        },
        ::testing::ExitedWithCode(4), "");
}

TEST(Tick, RunsOnItsOwnThreadUntilStopped) {
    ticks = 0;
    plat::start_tick(count_tick, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    plat::stop_tick();
    int seen = ticks;
    // Loose bounds around the expected count, so a busy machine does not fail the test.
    EXPECT_GE(seen, 5);
    EXPECT_LE(seen, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No tick after stop_tick: the count is the same 50 ms later.
    EXPECT_EQ(ticks, seen);
}

TEST(Time, DelayAndClocksAdvance) {
    uint32_t t = plat::ticks_ms();
    long c = plat::clock_hundredths();
    plat::delay_ms(30);
    EXPECT_GE(plat::ticks_ms() - t, 30u);
    // 30 ms is 3 hundredths; at least 2 allows for where the clock stood between hundredths when
    // counting started.
    EXPECT_GE(plat::clock_hundredths() - c, 2);
    t = plat::ticks_ms();
    plat::wait_retrace();
    plat::wait_retrace();
    EXPECT_LE(plat::ticks_ms() - t, 40u); // two 70 Hz retraces
}

// Last in this file: afterwards the tick is driven by hand.
TEST(TickByHand, StartTickOnlyRecordsTheFunction) {
    ticks = 0;
    plat::test::set_tick_function(nullptr);
    plat::start_tick(count_tick, 1000);
    // With a rate of 1000, 20 ms on a real tick thread would have produced ticks; zero shows that
    // none runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, 0);
    plat::test::run_tick();
    plat::test::run_tick();
    EXPECT_EQ(ticks, 2);
    plat::stop_tick();
}

} // namespace
