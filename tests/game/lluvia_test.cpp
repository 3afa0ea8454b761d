// Rain drops, splashes, the swinging wind and lightning flashes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/globales.h"
#include "game/lluvia.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "graph/transpa.h"

namespace {

// Each test starts in 640x480 with the rain set up afresh and its frame counter reset.
class RainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        // Translucent colour 47 over anything shows as 47, so streaks can be seen.
        for (int b = 0; b < 256; b++) _ValTransp[47][b] = 47;
        InitLluvia();
        LluviaReiniciaContador();
    }
    // Counts the non-zero pixels of the whole screen buffer.
    static int Pintados() {
        int n = 0;
        for (int i = 0; i < XMAX * YMAX; i++) n += abuf[i] != 0;
        return n;
    }
    static void Borra() { std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX)); }
    // First byte the palette read-back gives for colour 0; the tests use it to tell the flash
    // palette from the normal one.
    static uint8_t Dac0() {
        uint8_t p[768];
        getrgb(0, p);
        return p[0];
    }
};

// With the rain off, 40 frames change no byte of its state, draw nothing and leave the palette as
// set, even with a flash in progress.
TEST_F(RainTest, RainOffLeavesEverythingUntouched) {
    for (int i = 0; i < 20; i++) GestionaLluvia(); // some drops and a wind change
    Lluvia.Rayo = 2;                               // a flash that was going on
    Lluvia.Activa = 0;
    uint8_t dac[768];
    std::memset(dac, 21, sizeof dac);
    setpalette(0, 255, dac);
    Borra();
    static RegLluvia antes;
    std::memcpy(static_cast<void *>(&antes), &Lluvia, sizeof Lluvia);
    for (int i = 0; i < 40; i++) GestionaLluvia();
    EXPECT_EQ(std::memcmp(&antes, &Lluvia, sizeof Lluvia), 0);
    EXPECT_EQ(Pintados(), 0);
    EXPECT_EQ(Dac0(), 21);
}

TEST_F(RainTest, OneDropEveryEighthFrameUpToTheModesLimit) {
    for (int i = 0; i < 7; i++) GestionaLluvia();
    EXPECT_EQ(Lluvia.NumGotas, 0);
    GestionaLluvia();
    ASSERT_EQ(Lluvia.NumGotas, 1);
    const Gota &g = Lluvia.Gotas[0];
    // Created anywhere from 25 pixels off each side and 25 above the top, then one step.
    EXPECT_GE(g.xAnt / 65536, -25);
    EXPECT_LT(g.xAnt / 65536, XMAX + 25);
    EXPECT_GE(g.yAnt, -25);
    EXPECT_LT(g.yAnt, YMAX - 25);
    // One step moves the drop 5 rows down.
    EXPECT_EQ(g.y, g.yAnt + 5);
    for (int i = 0; i < 8; i++) GestionaLluvia();
    EXPECT_EQ(Lluvia.NumGotas, 2);

    mundo::PreparaModo(MODO_320x200);
    // 8 * 520 frames would bring 520 more drops, so the count must stop at the mode's limit.
    for (int i = 0; i < 8 * 520; i++) GestionaLluvia();
    EXPECT_EQ(Lluvia.NumGotas, MAX_GOTAS_13H);
}

// For each mode one hand-placed drop is run through its whole life: a splash with one ring in
// 640x480 and two in 320x200.
TEST_F(RainTest, DropFallsSplashesAndStartsAgain) {
    struct Caso {
        int16_t modo;
        int anillos;
    } casos[] = {{MODO_640x480, 1}, {MODO_320x200, 2}};
    for (const Caso &c : casos) {
        mundo::PreparaModo(c.modo);
        InitLluvia();
        LluviaReiniciaContador();
        Lluvia.NumGotas = 1;
        Gota &g = Lluvia.Gotas[0];
        g = Gota{100 * 65536, 0, 60, 0, 25, 0};
        // Life drops by 5 each frame from 25, and a streak is drawn each time.
        for (int16_t vida : {20, 15, 10, 5}) {
            Borra();
            GestionaLluvia();
            EXPECT_EQ(g.Estado, 0);
            EXPECT_EQ(g.Vida, vida);
            EXPECT_GT(Pintados(), 0) << "streak at life " << vida;
        }
        Borra();
        GestionaLluvia(); // life runs out: it turns into a splash, not drawn
        EXPECT_EQ(g.Estado, 1);
        EXPECT_EQ(Pintados(), 0);
        const int32_t cx = g.xAnt / 65536, cy = g.yAnt;
        EXPECT_EQ(cy, 80);
        // Each frame draws the ring at radius r in colour 47 and leaves the centre empty.
        for (int r = 1; r <= c.anillos; r++) {
            Borra();
            GestionaLluvia();
            EXPECT_EQ(mundo::Pixel(cx + r, cy), 47) << "ring " << r;
            EXPECT_EQ(mundo::Pixel(cx, cy + r), 47) << "ring " << r;
            EXPECT_EQ(mundo::Pixel(cx, cy), 0);
        }
        Borra();
        GestionaLluvia(); // created anew, not drawn this frame
        EXPECT_EQ(g.Estado, 0);
        // A fresh drop's life lies in 25..124.
        EXPECT_GE(g.Vida, 25);
        EXPECT_LT(g.Vida, 125);
        EXPECT_EQ(g.yAnt, 80); // a respawn keeps the previous position
        // (In 320x200 this is the eighth frame, which brings in a second drop.)
        if (c.modo == MODO_640x480) {
            EXPECT_EQ(Pintados(), 0);
        }
    }
}

// The wind moves for 656 frames from one end to the other; the 657th frame only turns its
// direction, and the way back takes the same.
TEST_F(RainTest, WindSwingsHalfWayIn657Frames) {
    EXPECT_EQ(Lluvia.Viento, 327680);
    for (int i = 0; i < 656; i++) GestionaLluvia();
    EXPECT_EQ(Lluvia.Viento, -328320);
    EXPECT_EQ(Lluvia.VientoSube, 0);
    GestionaLluvia();
    EXPECT_EQ(Lluvia.Viento, -328320);
    EXPECT_EQ(Lluvia.VientoSube, 1);
    for (int i = 0; i < 656; i++) GestionaLluvia();
    EXPECT_EQ(Lluvia.Viento, 327680);
    EXPECT_EQ(Lluvia.VientoSube, 1);
    GestionaLluvia();
    EXPECT_EQ(Lluvia.VientoSube, 0);
}

// With the normal palette all 0 and the flash palette all 63, colour 0 shows which palette is set
// on each frame.
TEST_F(RainTest, LightningIsThreeFlashesOfFourBrightAndTwoNormalFrames) {
    std::memset(pal, 0, sizeof pal);
    std::memset(Lluvia.PalRayo, 63, sizeof Lluvia.PalRayo);
    setpalette(0, 255, pal);
    Lluvia.Rayo = 1;
    std::string visto;
    for (int i = 0; i < 18; i++) {
        GestionaLluvia();
        visto += Dac0() == 63 ? 'B' : 'n';
    }
    EXPECT_EQ(visto, "BBBBnnBBBBnnBBBBnn");
    EXPECT_EQ(Lluvia.Rayo, 0);
    EXPECT_EQ(Lluvia.ContadorRayo, 0);
    uint8_t otro[768];
    std::memset(otro, 9, sizeof otro);
    setpalette(0, 255, otro);
    for (int i = 0; i < 5; i++) GestionaLluvia();
    // Once the flash is over the palette is no longer set.
    EXPECT_EQ(Dac0(), 9); // no flash: the palette is not touched
}

// InitLluvia copies the shade table into the flash palette and points the flash destination at it.
TEST_F(RainTest, FlashPaletteComesFromTheShadeTables) {
    std::memset(PalRayoSombras, 33, sizeof PalRayoSombras);
    InitLluvia();
    EXPECT_EQ(Lluvia.PalRayo[767], 33);
    EXPECT_EQ(PalRayoDestino, Lluvia.PalRayo);
}

} // namespace
