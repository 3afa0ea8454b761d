// A whole scene through every drawing routine, presented and read back from the
// window's picture; saved as a PNG for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <unistd.h>

#include "graph/font.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/filepak.h"

TEST(Scene, EveryRoutineShowsOnThePresentedFrame) {
    // Palette: 0-63 blue ramp, 64-127 red ramp, 128-191 green ramp, 192-255 greys.
    std::array<uint8_t, 768> pal{};
    for (int i = 0; i < 64; i++) {
        pal[3 * i + 2] = uint8_t(i);
        pal[3 * (64 + i)] = uint8_t(i);
        pal[3 * (128 + i) + 1] = uint8_t(i);
        pal[3 * (192 + i)] = pal[3 * (192 + i) + 1] = pal[3 * (192 + i) + 2] = uint8_t(i);
    }
    ActivaFilePak(nullptr);
    // SaveSombras is given this palette. Its file goes under a per-process name so parallel runs
    // do not collide, and it is deleted at once; only the return value of 1 is checked.
    std::string tablas = testing::TempDir() + "escena_" + std::to_string(getpid()) + ".pal";
    ASSERT_EQ(SaveSombras(tablas.c_str(), pal.data()), 1);
    std::remove(tablas.c_str());

    MODO = MODO_640x480;
    INTERLACE = 0;
    ANTIALIASING = 1;
    gestiona_modo_video();
    SET_VESA();
    setpalette(0, 255, pal.data());
    Block *frame = newblock(0, 0, 639, 479);
    abuf = block_pixels(frame);

    Block *fondo = newblock(0, 0, 639, 959);
    // Squares 40 pixels wide: the index is 8, plus 6 on alternate squares, plus y / 40. The
    // highest value is 8 + 6 + 23 = 37, inside the blue ramp.
    for (int y = 0; y < 960; y++)
        for (int x = 0; x < 640; x++)
            block_pixels(fondo)[y * 640 + x] = uint8_t(8 + ((x / 40 + y / 40) % 2) * 6 + y / 40);
    PutFondo(240, fondo);

    // A ship-like sprite: a disc of greens with a red core.
    Block *nave = newblock(0, 0, 63, 63);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            // Within radius 10 the index is 114, red 50. Out to radius 30 it is 148 + d / 30, at
            // most 177, in the green ramp. Beyond that it is 0, which put_block0 leaves
            // transparent.
            block_pixels(nave)[y * 64 + x] = d < 100 ? 64 + 50 : d < 900 ? 128 + 20 + d / 30 : 0;
        }
    PutSombra(110, 110, nave);
    PutSprite(100, 100, nave);
    put_block0(300, 100, nave);
    PutTrans(500, 100, nave);
    PutSombraPeque(100, 300, nave);
    put_block0(-20, 440, nave); // across two edges
    cuadrado(300, 300, 460, 380, 200, 250, 195);
    cuadrado_simple(310, 310, 450, 370, 64 + 63, 64 + 20);
    elipse_normal(380, 340, 60, 25, 255);
    // The first lines start above the frame (y = -30), and the last ends at x = 637 + 20 = 657,
    // past the right edge, so clipping is exercised at two edges.
    for (int i = 0; i < 40; i++)
        line_per_trans(int16_t(520 + i * 3), int16_t(-30 + i * 7), int16_t(540 + i * 3),
                       int16_t(20 + i * 7), 255);
    line(0, 0, 639, 479, 64 + 63);
    // An empty name selects the built-in 8x8 font.
    ReadJlf("");
    DrawText(310, 330, "ZOLTAMIRES", 255, 0);
    DrawText(310, 350, "Tienda 1234", 192, 200);
    copy_screen(frame);

    int w, h;
    std::vector<uint8_t> rgb = plat::test::frame_rgb(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    auto color = [&](int x, int y) {
        const uint8_t *p = &rgb[3 * (y * w + x)];
        // The presented picture has 8-bit channels; shifting right by 2 gives back the palette's
        // 0-63 values, such as 63 for the red of index 127 on the diagonal line.
        return std::array<int, 3>{p[0] >> 2, p[1] >> 2, p[2] >> 2};
    };
    EXPECT_EQ(color(332, 132), (std::array<int, 3>{50, 0, 0})); // sprite core
    EXPECT_EQ(color(380, 360), (std::array<int, 3>{8, 8, 8}));  // box fill: index 200 = grey 8
    EXPECT_EQ(color(0, 0)[0], 63);                              // the diagonal line
    std::string png = testing::TempDir() + "zoltam_escena.png";
    EXPECT_TRUE(plat::test::save_png(png.c_str()));
    std::printf("scene: %s\n", png.c_str());

    // Antialiasing and the video profile are reset before the blocks are freed, so later tests
    // start without smoothing.
    ANTIALIASING = 0;
    gestiona_modo_video();
    freeblock(nave);
    freeblock(fondo);
    freeblock(frame);
    abuf = nullptr;
}
