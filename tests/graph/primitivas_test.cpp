#include "fixture.h"

#include <cmath>
#include <set>
#include <utility>

#include "graph/transpa.h"

namespace {

using Puntos = std::set<std::pair<int, int>>;

// Pixels of the frame that differ from the background colour.
Puntos marcados(const uint8_t *f, uint8_t fondo = 0) {
    Puntos p;
    for (int y = 0; y < YMAX; y++)
        for (int x = 0; x < XMAX; x++)
            if (f[y * XMAX + x] != fondo) p.insert({x, y});
    return p;
}

class Primitives : public Frame {};

} // namespace

TEST_F(Primitives, LinesFollowTheDecisionValue) {
    struct Caso {
        int16_t x1, y1, x2, y2;
        Puntos esperado;
    } casos[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {5, 5, 5, 5, {{5, 5}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {2, 0, 0, 4, {{2, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}}},
        {-2, 1, 1, 1, {{0, 1}, {1, 1}}}, // clipped point by point
        {318, 198, 322, 202, {{318, 198}, {319, 199}}},
    };
    for (const Caso &c : casos) {
        std::memset(abuf, 0, size_t(XMAX) * YMAX);
        line(c.x1, c.y1, c.x2, c.y2, 7);
        EXPECT_EQ(marcados(abuf), c.esperado) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

TEST_F(Primitives, TranslucentLineForcesItsEndsIntoTheFrame) {
    for (int a = 0; a < 256; a++)
        for (int b = 0; b < 256; b++) _ValTransp[a][b] = uint16_t(a + b);
    std::memset(abuf, 1, size_t(XMAX) * YMAX);
    line_per_trans(-10, -5, 20, 50, 3);
    std::vector<uint8_t> trans = copia();
    std::memset(abuf, 1, size_t(XMAX) * YMAX);
    line(-10, 0, 20, 50, 4); // same points from (-10, 0), T(3, 1) = 4
    EXPECT_EQ(trans, copia());
    EXPECT_FALSE(marcados(abuf, 1).empty());

    std::memset(abuf, 1, size_t(XMAX) * YMAX);
    line_per_trans(5, -3, 9, -1, 3);     // wholly above: nothing
    line_per_trans(400, 10, 500, 20, 3); // both forced to the last column: nothing
    line_per_trans(10, 250, 20, 300, 3); // both forced to the last row: nothing
    EXPECT_TRUE(marcados(abuf, 1).empty());

    line_per_trans(310, 10, 400, 10, 3); // x2 forced: drawn to column 319
    EXPECT_EQ(px(319, 10), 4);
    EXPECT_EQ(px(310, 10), 4);
}

TEST_F(Primitives, BevelledBoxOrdersItsCorners) {
    cuadrado(10, 10, 2, 2, 5, 6, 7);
    std::vector<uint8_t> invertido = copia();
    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    cuadrado(2, 2, 10, 10, 5, 6, 7);
    EXPECT_EQ(copia(), invertido);
    EXPECT_EQ(px(2, 2), 6);  // top-left: light
    EXPECT_EQ(px(10, 2), 7); // right: dark over light
    EXPECT_EQ(px(2, 10), 7); // bottom: dark
    EXPECT_EQ(px(5, 5), 5);  // fill
    EXPECT_EQ(marcados(abuf).size(), 81u);

    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    cuadrado_simple(2, 2, 10, 10, 6, 7);
    EXPECT_EQ(px(5, 5), 0);
    EXPECT_EQ(marcados(abuf).size(), 32u);

    // Partly outside: the fill is clipped like the frame lines.
    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    cuadrado(-20, 190, 330, 260, 5, 6, 7);
    EXPECT_EQ(px(0, 199), 5);
    EXPECT_EQ(px(319, 195), 5);
    EXPECT_EQ(px(100, 190), 6);
}

TEST_F(Primitives, EllipseOutlineIsSymmetricAndOnTheCurve) {
    struct Caso {
        int16_t rx, ry;
    } casos[] = {{40, 20}, {15, 30}, {25, 25}, {1, 1}, {0, 5}};
    for (const Caso &c : casos) {
        std::memset(abuf, 0, size_t(XMAX) * YMAX);
        elipse_normal(160, 100, c.rx, c.ry, 9);
        Puntos p = marcados(abuf);
        SCOPED_TRACE(testing::Message() << c.rx << "x" << c.ry);
        EXPECT_TRUE(p.count({160 + c.rx, 100}));
        EXPECT_TRUE(p.count({160 - c.rx, 100}));
        EXPECT_TRUE(p.count({160, 100 + c.ry}));
        EXPECT_TRUE(p.count({160, 100 - c.ry}));
        for (auto [x, y] : p) {
            EXPECT_TRUE(p.count({320 - x, y}) && p.count({x, 200 - y}));
            if (c.rx > 1 && c.ry > 1) {
                double dx = (x - 160) / double(c.rx), dy = (y - 100) / double(c.ry);
                double r = std::sqrt(dx * dx + dy * dy);
                EXPECT_NEAR(r, 1.0, 1.5 / std::min(c.rx, c.ry)) << x << "," << y;
            }
        }
    }
    // Clipped point by point at the frame's corner.
    elipse_normal(0, 0, 30, 30, 9);
    EXPECT_EQ(px(30, 0), 9);
}

TEST_F(Primitives, PixelsOutsideTheFrameAreIgnored) {
    std::vector<uint8_t> antes = copia();
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {320, 0}, {0, 200}, {-32768, 32767}}) {
        putpixel(int16_t(x), int16_t(y), 5);
        putpixel_trans(int16_t(x), int16_t(y), 5);
    }
    EXPECT_EQ(copia(), antes);
    putpixel(319, 199, 5);
    EXPECT_EQ(px(319, 199), 5);
}
