#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "graph/graph.h"
#include "platform/platform.h"

namespace {

using Pal = std::array<uint8_t, 768>;

Pal dac() {
    Pal p;
    for (int i = 0; i < 256; i++) plat::get_dac(i, &p[3 * i], &p[3 * i + 1], &p[3 * i + 2]);
    return p;
}

Pal paleta(int semilla) {
    Pal p;
    for (int i = 0; i < 768; i++) p[i] = uint8_t((i * 37 + semilla) % 64);
    return p;
}

} // namespace

TEST(Palette, RegistersAreWrittenAndRead) {
    Pal negro{};
    setpalette(0, 255, negro.data());
    Pal p = paleta(1);
    setpalette(5, 4, p.data()); // last < first: nothing
    EXPECT_EQ(dac(), negro);
    setpalette(10, 12, p.data());
    Pal d = dac();
    EXPECT_EQ(d[29], 0);
    EXPECT_EQ(d[30], p[30]);
    EXPECT_EQ(d[38], p[38]);
    EXPECT_EQ(d[39], 0);
    setpalette(0, 255, p.data());
    EXPECT_EQ(dac(), p);

    Pal leida{};
    getrgb(200, leida.data());
    EXPECT_EQ(leida[600], p[600]);
    EXPECT_EQ(leida[602], p[602]);
    EXPECT_EQ(leida[603], 0);
}

TEST(Palette, FadesOutAndInByOneUnitAStep) {
    Pal p = paleta(3);
    setpalette(0, 255, p.data());
    Pal copia = p;
    fade_out(0, 255, 0, p.data());
    EXPECT_EQ(p, copia); // the caller's palette is not changed
    EXPECT_EQ(dac(), Pal{});

    fade_in(10, 20, 0, p.data()); // only entries 10-20
    Pal d = dac();
    EXPECT_TRUE(std::equal(d.begin() + 30, d.begin() + 63, p.begin() + 30));
    EXPECT_EQ(d[29], 0);
    EXPECT_EQ(d[63], 0);

    // One step at a time: the caller's palette itself is darkened.
    Pal q = p;
    fade_out1(0, 255, 0, q.data());
    for (int i = 0; i < 768; i++) ASSERT_EQ(q[i], p[i] ? p[i] - 1 : 0) << i;
    EXPECT_EQ(dac(), q);

    // Brighter than the target drops to it at once; darker rises by one.
    Pal alto;
    alto.fill(63);
    setpalette(0, 255, alto.data());
    fade_in1(0, 255, 0, p.data());
    EXPECT_EQ(dac(), p);
    Pal bajo{};
    setpalette(0, 255, bajo.data());
    fade_in1(0, 255, 0, p.data());
    d = dac();
    for (int i = 0; i < 768; i++) ASSERT_EQ(d[i], p[i] ? 1 : 0) << i;
}

TEST(Palette, BrightnessCycleRestoresOnTheEighthCall) {
    Pal p = paleta(5);
    p[0] = 10; // entry 0 never changes
    p[5] = 63;
    const Pal original = p;
    for (int llamada = 1; llamada <= 7; llamada++) {
        cambia_brillo_monitor(p.data());
        EXPECT_EQ(p[0], 10);
        EXPECT_EQ(p[5], 63);
        EXPECT_EQ(p[3], std::min(63, original[3] + llamada));
        EXPECT_EQ(dac(), p);
    }
    cambia_brillo_monitor(p.data());
    EXPECT_EQ(p, original);
    EXPECT_EQ(dac(), original);
    // A new cycle starts from the palette of its first call.
    cambia_brillo_monitor(p.data());
    EXPECT_EQ(p[3], std::min(63, original[3] + 1));
    for (int i = 0; i < 7; i++) cambia_brillo_monitor(p.data());
    EXPECT_EQ(p, original);
}
