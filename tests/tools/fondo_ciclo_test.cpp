// The figures a stage ground is judged by as the stage loop shows it twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// A 64 x 2000 ground: a grainy chequer of 8 x 40 cells, lit `light(y)` (0..1),
// that continues from its last row into its first.
template <class F> std::vector<uint8_t> Suelo(F light) {
    std::vector<uint8_t> px(64 * 2000);
    for (int y = 0; y < 2000; y++)
        for (int x = 0; x < 64; x++) {
            uint32_t n = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
            n = (n ^ (n >> 13)) * 1274126177u;
            double base = ((x / 8 + (y + 20) / 40) % 2 ? 190 : 130) + double((n >> 16) % 40);
            px[size_t(y) * 64 + x] = uint8_t(std::lround(base * light(y)));
        }
    return px;
}

double Rampa(int y, int from, int rows) {
    double t = std::clamp(double(y - from) / rows, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

TEST(BackgroundCycle, JudgesTheWrapTheRampAndTheDusksTexture) {
    Grises g;
    // Dark over the top 480 rows and the bottom one, the light rising over 400 rows.
    auto bueno = [](int y) { return 0.3 + 0.7 * Rampa(y, 480, 400) * (1 - Rampa(y, 1500, 400)); };
    struct Caso {
        const char *what;
        std::vector<uint8_t> px;
        bool wrap, ramp, texture; // the faults expected
    } casos[] = {
        {"dusk and dawn ramped", Suelo(bueno), false, false, false},
        {"a hard edge into the dusk", Suelo([](int y) { return y < 480 || y > 1900 ? 0.3 : 1.0; }),
         false, true, false},
        {"a bright last row under a dark first",
         Suelo([&](int y) { return y < 880 ? bueno(y) : 1.0; }), true, false, false},
        {"a flat murk", Suelo(bueno), false, false, true},
    };
    // The murk: the dusk's rows all one grey.
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 64; x++) casos[3].px[size_t(y) * 64 + x] = 50;
    for (const Caso &c : casos) {
        chk::Ciclo ciclo = chk::ciclo_fondo(64, 2000, c.px.data(), g.pal);
        std::vector<std::string> fallos = chk::juzga_ciclo(c.what, ciclo);
        auto tiene = [&](const char *word) {
            for (const std::string &f : fallos)
                if (f.find(word) != std::string::npos) return true;
            return false;
        };
        EXPECT_EQ(tiene("seam"), c.wrap) << c.what;
        EXPECT_EQ(tiene("rows, needs"), c.ramp) << c.what << ", ramp " << ciclo.ramp;
        EXPECT_EQ(tiene("flat"), c.texture) << c.what;
    }
}

} // namespace
