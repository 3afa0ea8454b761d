// The figures a stage ground is judged by as the stage loop shows it twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "lib/fondo_ciclo.h"

namespace {

// A grey ramp: index i is grey i / 4 (0..63).
struct Grises {
    uint8_t pal[768] = {};
    Grises() {
        for (int i = 0; i < 256; i++) pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = uint8_t(i / 4);
    }
};

// A 64 x h ground: a chequer of 8-pixel columns and `cell`-row bands, lit
// `light(y)` (0..1). With `copy` its last 478 rows repeat its first ones, as the
// 640x480 screen needs where the background starts again.
std::vector<uint8_t> Suelo(int h, int cell, bool copy, const std::function<double(int)> &light) {
    std::vector<uint8_t> px(size_t(64) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < 64; x++)
            px[size_t(y) * 64 + x] =
                uint8_t(std::lround(((x / 8 + (y + cell / 2) / cell) % 2 ? 190 : 130) * light(y)));
    if (copy) std::copy_n(px.begin(), 478 * 64, px.end() - 478 * 64);
    return px;
}

double Rampa(int y, int from, int rows) {
    double t = std::clamp(double(y - from) / rows, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

TEST(BackgroundCycle, JudgesTheCutInBothModesTheRampAndTheDusksTexture) {
    Grises g;
    // Dark over the top 480 rows and from row 1500 down, the light rising over 400 rows.
    auto bueno = [](int y) { return 0.3 + 0.7 * Rampa(y, 480, 400) * (1 - Rampa(y, 1100, 400)); };
    auto borde = [](int y) { return y < 480 || y > 1500 ? 0.3 : 1.0; };
    struct Caso {
        const char *what;
        std::vector<uint8_t> px;
        bool cut640, cut320, ramp, texture; // the faults expected
    } casos[] = {
        {"a top that tiles at 80 rows, repeated at the bottom", Suelo(2078, 40, true, bueno), false,
         false, false, false},
        // 320x200 shows 80 rows fewer: after the cut its screen is the top one 80 rows on.
        {"a top that tiles at 100 rows, repeated at the bottom", Suelo(2078, 50, true, bueno),
         false, true, false, false},
        {"a chequer running on to a bottom half a tile out", Suelo(2118, 40, false, bueno), true,
         true, false, false},
        {"a hard edge into the dusk", Suelo(2078, 40, true, borde), false, false, true, false},
        {"a flat murk", Suelo(2078, 40, true, bueno), false, false, false, true},
    };
    // The murk: the dusk's rows all one grey, at both ends.
    std::vector<uint8_t> &murk = casos[4].px;
    std::fill_n(murk.begin(), 480 * 64, uint8_t(50));
    std::copy_n(murk.begin(), 478 * 64, murk.end() - 478 * 64);
    for (const Caso &c : casos) {
        chk::Ciclo ciclo = chk::ciclo_fondo(64, int(c.px.size() / 64), c.px.data(), g.pal);
        std::vector<std::string> fallos = chk::juzga_ciclo(c.what, ciclo);
        auto tiene = [&](const char *word) {
            return std::any_of(fallos.begin(), fallos.end(), [&](const std::string &f) {
                return f.find(word) != std::string::npos;
            });
        };
        EXPECT_EQ(tiene("cut in 640x480"), c.cut640) << c.what;
        EXPECT_EQ(tiene("cut in 320x200"), c.cut320) << c.what;
        EXPECT_EQ(tiene("rows, needs"), c.ramp) << c.what << ", ramp " << ciclo.ramp;
        EXPECT_EQ(tiene("flat"), c.texture) << c.what;
    }
}

} // namespace
