#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace {

// A palette in which every index has its own colour, and the way back from the
// window's 8-bit RGB to the index.
void paleta_distinta() {
    for (int i = 0; i < 256; i++) plat::set_dac(i, uint8_t(i & 63), uint8_t((i >> 6) * 16), 5);
}

std::vector<uint8_t> indices_en_pantalla(int *w, int *h) {
    std::vector<uint8_t> rgb = plat::test::frame_rgb(w, h);
    std::vector<uint8_t> idx(rgb.size() / 3);
    for (size_t i = 0; i < idx.size(); i++)
        idx[i] = uint8_t((rgb[3 * i] >> 2) + 64 * ((rgb[3 * i + 1] >> 2) / 16));
    return idx;
}

struct Perfil {
    int16_t modo;
    uint8_t interlace, anti;
    int16_t xmax, ymax, mul1, mul2;
    uint8_t scroll;
    void (*fondo)(int16_t, Block *);
    void (*presenta)(Block *);
    void (*sprite)(int16_t, int16_t, const Block *);
    Block *(*carga)(const char *, uint8_t *);
};

} // namespace

TEST(Mode, ProfileFollowsModeAndFlags) {
    const Perfil tabla[] = {
        {0x13, 0, 0, 320, 200, 8, 6, 1, PutFondo320x200, copy_screen_320x200, put_block0,
         loadpcx_320x200},
        {0x13, 1, 1, 320, 200, 8, 6, 1, PutFondo320x200, copy_screen_320x200, put_block0_anti,
         loadpcx_320x200},
        {0x101, 0, 0, 640, 480, 9, 7, 2, PutFondo640x480, copy_screen_640x480, put_block0, loadpcx},
        {0x101, 1, 1, 640, 480, 9, 7, 2, PutFondo640x480Interlace, copy_screen_640x480_Interlace,
         put_block0_anti, loadpcx},
    };
    for (const Perfil &p : tabla) {
        MODO = p.modo;
        INTERLACE = p.interlace;
        ANTIALIASING = p.anti;
        gestiona_modo_video();
        SCOPED_TRACE(testing::Message() << std::hex << p.modo << " " << int(p.interlace));
        EXPECT_EQ(XMAX, p.xmax);
        EXPECT_EQ(YMAX, p.ymax);
        EXPECT_EQ((7 << _MUL1_) + (7 << _MUL2_), 7 * XMAX);
        EXPECT_EQ(_MUL1_, p.mul1);
        EXPECT_EQ(_MUL2_, p.mul2);
        EXPECT_EQ(MAX_MENU, 0);
        EXPECT_EQ(VELOCIDAD_SCROLL, p.scroll);
        EXPECT_EQ(PutFondo, p.fondo);
        EXPECT_EQ(copy_screen, p.presenta);
        EXPECT_EQ(PutSprite, p.sprite);
        EXPECT_EQ(loadpcx_modos, p.carga);
    }
    // Any other mode keeps the whole profile.
    MODO = 0x12;
    INTERLACE = 0;
    ANTIALIASING = 0;
    gestiona_modo_video();
    EXPECT_EQ(XMAX, 640);
    EXPECT_EQ(copy_screen, copy_screen_640x480_Interlace);
    EXPECT_EQ(PutSprite, put_block0_anti);
    ANTIALIASING = 0;
}

class Screen : public testing::Test {
  protected:
    Block *frame = nullptr;
    void modo(int16_t m, uint8_t interlace) {
        MODO = m;
        INTERLACE = interlace;
        ANTIALIASING = 0;
        gestiona_modo_video();
        ASSERT_EQ(SET_VESA(), 1);
        EXPECT_EQ(abuf, plat::video_memory());
        paleta_distinta();
    }
    void SetUp() override {
        frame = newblock(0, 0, 639, 479); // large enough for both modes
    }
    void TearDown() override {
        freeblock(frame);
        INTERLACE = 0;
    }
    void pinta(uint8_t (*f)(int x, int y)) {
        for (int y = 0; y < YMAX; y++)
            for (int x = 0; x < XMAX; x++) block_pixels(frame)[y * XMAX + x] = f(x, y);
    }
};

uint8_t patron(int x, int y) {
    return uint8_t(x + 3 * y + 1);
}

TEST_F(Screen, SetVesaSwitchesTheEmulatedDisplay) {
    modo(MODO_640x480, 0);
    EXPECT_EQ(plat::video_width(), 640);
    EXPECT_EQ(plat::video_height(), 480);
    ASSERT_NE(_VesaInfo, nullptr);
    EXPECT_EQ(std::memcmp(_VesaInfo, "VESA", 4), 0);
    ASSERT_NE(_ModeInfo, nullptr);
    EXPECT_EQ(_ModeInfo[4] | _ModeInfo[5] << 8, 64); // window granularity, KB
    EXPECT_EQ(_ModeInfo[18] | _ModeInfo[19] << 8, 640);

    uint8_t *antes = _ModeInfo;
    MODO = 0x777;
    EXPECT_EQ(SET_VESA(), 0);
    EXPECT_EQ(_ModeInfo, antes);
    EXPECT_EQ(plat::video_width(), 640);
}

TEST_F(Screen, PlainPresentersShowEveryRow) {
    for (int16_t m : {MODO_640x480, MODO_320x200}) {
        modo(m, 0);
        pinta(patron);
        copy_screen(frame);
        int w, h;
        std::vector<uint8_t> vista = indices_en_pantalla(&w, &h);
        ASSERT_EQ(w, XMAX);
        ASSERT_EQ(h, YMAX);
        EXPECT_EQ(vista, std::vector<uint8_t>(block_pixels(frame),
                                              block_pixels(frame) + size_t(XMAX) * YMAX));
    }
    EXPECT_EQ(ActualBank, 4);
}

TEST_F(Screen, InterlacedPresenterLeavesOddRowsUntouched) {
    modo(MODO_640x480, 1);
    pinta([](int, int) -> uint8_t { return 200; });
    copy_screen(frame); // just after the mode switch: black lines between rows
    int w, h;
    std::vector<uint8_t> vista = indices_en_pantalla(&w, &h);
    for (int y = 0; y < 480; y++) ASSERT_EQ(vista[y * 640 + 17], y % 2 ? 0 : 200) << y;

    copy_screen_640x480(frame); // every row 200
    pinta(patron);
    copy_screen(frame);
    vista = indices_en_pantalla(&w, &h);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            ASSERT_EQ(vista[y * 640 + x], y % 2 ? 200 : patron(x, y)) << x << "," << y;
}

TEST_F(Screen, BackgroundCopiersShowTheWindowAtPosMapa) {
    MODO = MODO_320x200;
    INTERLACE = 0;
    gestiona_modo_video();
    abuf = block_pixels(frame);
    Block *fondo = newblock(0, 0, 319, 259);
    for (int y = 0; y < 260; y++) std::memset(block_pixels(fondo) + y * 320, y & 0xFF, 320);
    PutFondo(60, fondo); // the bottom of the background
    EXPECT_EQ(abuf[0], 60);
    EXPECT_EQ(abuf[199 * 320 + 319], 259 & 0xFF);
    PutFondo(0, fondo);
    EXPECT_EQ(abuf[199 * 320], 199);
    // A position past the end copies only the rows that exist.
    std::memset(abuf, 7, 64000);
    PutFondo(100, fondo);
    EXPECT_EQ(abuf[159 * 320], 259 & 0xFF);
    EXPECT_EQ(abuf[160 * 320], 7);
    freeblock(fondo);

    MODO = MODO_640x480;
    INTERLACE = 1;
    gestiona_modo_video();
    fondo = newblock(0, 0, 639, 599);
    for (int y = 0; y < 600; y++) std::memset(block_pixels(fondo) + y * 640, y & 0xFF, 640);
    std::memset(abuf, 7, 640 * 480);
    PutFondo(10, fondo);
    for (int y = 0; y < 480; y++) ASSERT_EQ(abuf[y * 640 + 5], y % 2 ? 7 : (10 + y) & 0xFF) << y;
    freeblock(fondo);
}
