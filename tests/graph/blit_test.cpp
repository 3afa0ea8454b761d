/*
 * Checks each blitter against a reference frame built pixel by pixel in the test. Each case fills
 * the frame with a known pattern, works out what every pixel should become, draws, and compares
 * the whole frame. The shade and shadow tables are replaced with simple formulas so that a blended
 * pixel can be predicted exactly. MAX_MENU is a global left clip for the shading blitters, so each
 * test that changes it sets it back to 0 before ending.
 */
#include "fixture.h"

#include <functional>

#include "graph/transpa.h"

namespace {

// Shade tables with easily told results: T(a, b) = a ^ b ^ 0x80, shadow c -> c / 2.
void tablas_de_prueba() {
    // Worked example: T(5, 9) = 5 ^ 9 ^ 0x80 = 0x8C = 140, and the shadow of 7 is 3; every entry
    // fits in a byte, so the uint8_t casts lose nothing.
    for (int a = 0; a < 256; a++)
        for (int b = 0; b < 256; b++) _ValTransp[a][b] = uint16_t(a ^ b ^ 0x80);
    for (int c = 0; c < 256; c++) _Sombra[c] = uint16_t(c / 2);
}

uint8_t T(uint8_t a, uint8_t b) {
    return uint8_t(_ValTransp[a][b]);
}

// One row of the table in ClipsEveryBlitter; the reference loop calls regla only for pixels that
// land inside the clip rectangle.
struct Blitter {
    const char *nombre;
    void (*dibuja)(int16_t, int16_t, const Block *);
    bool borde_menu; // left edge at MAX_MENU
    // New frame pixel from block pixel s over frame pixel d.
    std::function<uint8_t(uint8_t s, uint8_t d)> regla;
};

class Blit : public Frame {
  protected:
    void SetUp() override {
        prepara(MODO_320x200);
        tablas_de_prueba();
    }
    // Frame pattern so that every changed pixel shows.
    void patron() {
        for (int i = 0; i < XMAX * YMAX; i++) abuf[i] = uint8_t(i * 7 + 3);
    }
};

} // namespace

// Every pixel-rule blitter against a per-pixel reference at positions on and
// across every edge of the frame.
TEST_F(Blit, ClipsEveryBlitterToTheFrame) {
    // Pixel 0 wherever x + 2y is a multiple of 5, so transparent holes fall on every row: (0,0) is
    // 0 and (1,0) is 2.
    Block *b =
        bloque(13, 9, [](int x, int y) { return (x + 2 * y) % 5 == 0 ? 0 : 1 + x + 16 * y; });
    const std::vector<Blitter> blitters = {
        {"put_block0", put_block0, false, [](uint8_t s, uint8_t d) { return s ? s : d; }},
        {"put_block", put_block, false, [](uint8_t s, uint8_t) { return s; }},
        {"PutSombra", PutSombra, true,
         [](uint8_t s, uint8_t d) { return s ? uint8_t(_Sombra[d]) : d; }},
        {"PutTrans", PutTrans, true, [](uint8_t s, uint8_t d) { return s ? T(s, d) : d; }},
    };
    // Positions sit just off each edge ({-13, 0} and {0, 200} fully outside, {-12, 0} and {0, -8}
    // leaving one column or row), on the last pixel ({319, 199}), and at the int16_t extremes,
    // where position plus size would not fit in 16 bits.
    const int16_t posiciones[][2] = {{5, 7},     {-13, 0},         {-12, 0},   {-4, 3},
                                     {0, -9},    {0, -8},          {-6, -4},   {315, 195},
                                     {307, 191}, {319, 199},       {320, 0},   {0, 200},
                                     {0, 199},   {-32768, -32768}, {32767, 5}, {10, 32767}};
    for (int16_t menu : {0, 10}) {
        MAX_MENU = menu;
        for (const Blitter &bl : blitters) {
            for (auto &p : posiciones) {
                patron();
                std::vector<uint8_t> esperado = copia();
                // put_block0 and put_block clip at column 0 whatever MAX_MENU is; the reference
                // loop works in int, so it cannot wrap at the extreme positions.
                const int izquierda = bl.borde_menu ? menu : 0;
                for (int y = 0; y < 9; y++)
                    for (int x = 0; x < 13; x++) {
                        int fx = p[0] + x, fy = p[1] + y;
                        if (fx < izquierda || fx >= XMAX || fy < 0 || fy >= YMAX) continue;
                        uint8_t &d = esperado[fy * XMAX + fx];
                        d = bl.regla(block_pixels(b)[y * 13 + x], d);
                    }
                bl.dibuja(p[0], p[1], b);
                EXPECT_EQ(copia(), esperado)
                    << bl.nombre << " at " << p[0] << "," << p[1] << " MAX_MENU " << menu;
            }
        }
    }
    // MAX_MENU is global; leaving it at 10 would change the clipping of later tests.
    MAX_MENU = 0;
    freeblock(b);
}

TEST_F(Blit, HalfSizeShadowTakesEveryOtherPixel) {
    Block *b = bloque(11, 7, [](int x, int y) { return (x * y) % 3 ? 9 : 0; });
    const int16_t posiciones[][2] = {{4, 4}, {-3, -2}, {316, 197}, {-5, 0}, {0, -3}};
    for (int16_t menu : {0, 6}) {
        MAX_MENU = menu;
        for (auto &p : posiciones) {
            patron();
            std::vector<uint8_t> esperado = copia();
            // An 11x7 block gives 5x3 output pixels, each sampling block pixel (2i, 2j), so block
            // columns 9-10 and rows 5-6 are never read; a non-zero sample darkens the frame pixel
            // through _Sombra.
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 5; i++) {
                    int fx = p[0] + i, fy = p[1] + j;
                    if (fx < menu || fx >= XMAX || fy < 0 || fy >= YMAX) continue;
                    if (block_pixels(b)[2 * j * 11 + 2 * i])
                        esperado[fy * XMAX + fx] = uint8_t(_Sombra[esperado[fy * XMAX + fx]]);
                }
            PutSombraPeque(p[0], p[1], b);
            EXPECT_EQ(copia(), esperado) << p[0] << "," << p[1] << " MAX_MENU " << menu;
        }
    }
    MAX_MENU = 0;
    freeblock(b);
}

TEST_F(Blit, SmoothingBlendsTheEdgesOfTheDocumentedRow) {
    std::memset(abuf, 9, size_t(XMAX) * YMAX);
    // The frame is all 9. The expected row is T(5, 9) = 140 on the two pixels at each end of the
    // run of six 5s and plain 5 between them. The zero pixels, and column 9 outside the block,
    // keep 9.
    const uint8_t fila[] = {0, 0, 5, 5, 5, 5, 5, 5, 0};
    Block *b = bloque(9, 1, [&](int x, int) { return fila[x]; });
    put_block0_anti(0, 0, b);
    const uint8_t esperado[] = {9, 9, T(5, 9), T(5, 9), 5, 5, T(5, 9), T(5, 9), 9, 9};
    for (int x = 0; x < 10; x++) EXPECT_EQ(px(x, 0), esperado[x]) << "column " << x;
    freeblock(b);
}

TEST_F(Blit, SmoothingStaysInsideTheFrameAndTheBlock) {
    // A solid disc: opaque runs, left and right edges on every row, drawn across
    // each edge of the frame. ASan checks the accesses; the frame outside the
    // block's rectangle must not change.
    Block *b = bloque(16, 16, [](int x, int y) {
        // Points closer than about 6.3 to (8, 8) are opaque, coloured 1 to 4, so every row of the
        // disc has a left and a right edge to smooth.
        return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40 ? 1 + (x + y) % 4 : 0;
    });
    const int16_t posiciones[][2] = {{-10, 5},   {310, 5},   {100, -10}, {100, 190},
                                     {-15, -15}, {304, 184}, {50, 50}};
    for (auto &p : posiciones) {
        patron();
        std::vector<uint8_t> antes = copia();
        put_block0_anti(p[0], p[1], b);
        for (int y = 0; y < YMAX; y++)
            for (int x = 0; x < XMAX; x++) {
                bool dentro = x >= p[0] && x < p[0] + 16 && y >= p[1] && y < p[1] + 16;
                if (!dentro) {
                    // ASSERT stops at the first changed pixel instead of reporting thousands.
                    ASSERT_EQ(px(x, y), antes[y * XMAX + x]) << x << "," << y;
                }
            }
    }
    // Inside the frame the interior of the disc is copied as it is.
    patron();
    put_block0_anti(50, 50, b);
    // (8, 8) lies deep inside the disc, so it is not blended: 1 + 16 % 4 = 1.
    EXPECT_EQ(px(58, 58), block_pixels(b)[8 * 16 + 8]);
    freeblock(b);
}

TEST_F(Blit, ProfileRowStrideIn640x480) {
    // The fixture's 320x200 frame is freed before prepara replaces it, since TearDown frees only
    // the last one.
    freeblock(frame);
    prepara(MODO_640x480, 4);
    Block *b = bloque(2, 2, [](int x, int y) { return 10 + x + 2 * y; });
    put_block(638, 478, b);
    // Block values are 10 + x + 2y, so its pixel (1, 1) is 13 and lands on (639, 479); that needs
    // a row stride of 640.
    EXPECT_EQ(px(639, 479), 13);
    EXPECT_EQ(px(638, 478), 10);
    put_block0(-1, 479, b);
    // Drawn at x = -1, block column 1 of row 0 (value 11) lands on column 0; block row 1 falls
    // below the frame and is clipped.
    EXPECT_EQ(px(0, 479), 11);
    freeblock(b);
}
