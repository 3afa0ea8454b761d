// The frame schedule on a simulated clock: even intervals while frames fit, no
// burst of catch-up frames after a late one, 40 frames a second on average.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Plays frames that take the given times to draw; each is shown when due, and
// the next one is drawn after it. Returns the times they were shown.
std::vector<double> juega(const std::vector<double> &trabajo, double periodo = 25) {
    double t = 1000;
    plat::FrameSchedule ritmo(periodo, t);
    std::vector<double> vistas;
    for (double w : trabajo) {
        double listo = t + w;
        t = ritmo.due(listo);
        EXPECT_GE(t, listo);
        vistas.push_back(t);
    }
    return vistas;
}

std::vector<double> intervalos(const std::vector<double> &p) {
    std::vector<double> r;
    for (size_t i = 1; i < p.size(); ++i) r.push_back(p[i] - p[i - 1]);
    return r;
}

TEST(Pacing, FramesThatFitAreShownEvery25ms) {
    std::vector<double> trabajo;
    for (int i = 0; i < 200; ++i) trabajo.push_back(std::vector<double>{0, 10, 24, 25}[i % 4]);
    for (double d : intervalos(juega(trabajo))) EXPECT_DOUBLE_EQ(d, 25);
}

TEST(Pacing, LateFramesRestartTheScheduleWithoutCatchingUp) {
    // 30 ms frames cannot keep 25: each is shown as soon as it is drawn
    for (double d : intervalos(juega(std::vector<double>(20, 30)))) EXPECT_DOUBLE_EQ(d, 30);

    // a 300 ms stall among frames of 0 to 24 ms
    std::vector<double> trabajo;
    for (int i = 0; i < 400; ++i) trabajo.push_back(std::vector<double>{0, 10, 24, 5}[i % 4]);
    trabajo[100] = 300;
    std::vector<double> p = juega(trabajo);
    std::vector<double> iv = intervalos(p);
    EXPECT_DOUBLE_EQ(iv[99], 300); // the stall itself
    for (size_t i = 100; i < iv.size(); ++i) EXPECT_DOUBLE_EQ(iv[i], 25) << "frame " << i + 1;
    // 40 a second on either side of the stall
    EXPECT_DOUBLE_EQ(99 / ((p[99] - p[0]) / 1000), 40);
    EXPECT_DOUBLE_EQ(299 / ((p[399] - p[100]) / 1000), 40);
}

TEST(Pacing, InstallerPeriodGivesFortyFiveASecond) {
    std::vector<double> p = juega(std::vector<double>(451, 3), 1000.0 / 45);
    EXPECT_NEAR(p.back() - p.front(), 10000, 1e-6);
    for (double d : intervalos(p)) EXPECT_NEAR(d, 1000.0 / 45, 1e-9);
}

// The real clock: the wait ends at the due time, not before.
TEST(Pacing, WaitEndsAtTheDueTime) {
    double due = plat::now_ms() + 12;
    plat::wait_until_ms(due);
    double now = plat::now_ms();
    EXPECT_GE(now, due);
}

} // namespace
