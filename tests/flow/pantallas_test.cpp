// The menus' keys, the shop's purchases, the status display and the stage table,
// each driven directly with the key table set by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flow/compra.h"
#include "flow/fases.h"
#include "flow/fixture.h"
#include "flow/menus.h"
#include "flow/status.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "platform/testing.h"
#include "runtime/cfgscan.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"
#include "support/fatal.h"

namespace {

// Set-1 scan codes of the left and right arrows, used as indices into RASTREO.
constexpr uint8_t LEFT = 0x4B, RIGHT = 0x4D;

// Keys set by hand are released at the next pump, so waits for a release end.
void suelta_todo() {
    // Clears the whole key table. Installed as the pump hook, it releases at the next pump every
    // key a test set by hand.
    std::memset(RASTREO, 0, sizeof RASTREO);
}

// SetUp clears the keys before installing the hook, and TearDown removes the hook before the last
// clear, so a key set in one test never reaches the next.
struct TeclasAMano : testing::Test {
    void SetUp() override {
        suelta_todo();
        plat::test::set_pump_hook(suelta_todo);
    }
    void TearDown() override {
        plat::test::set_pump_hook(nullptr);
        suelta_todo();
    }
};

// A 640x480 frame to draw into.
struct Marco : TeclasAMano {
    // Switches to 640x480, makes a screen-sized block as virtual_ and points abuf at its cleared
    // pixels. The 24 x 16 ship picture is filled with 9, a colour tests can look for.
    void SetUp() override {
        TeclasAMano::SetUp();
        MODO = MODO_640x480;
        gestiona_modo_video();
        virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
        abuf = block_pixels(virtual_);
        std::memset(abuf, 0, 640 * 480);
        ReadJlf("");
        nave_vida = newblock(0, 0, 23, 15); // 24 x 16
        std::memset(block_pixels(nave_vida), 9, 24 * 16);
    }
    // Frees in reverse order of SetUp and nulls the globals, so no stale block is left behind.
    void TearDown() override {
        freeblock(nave_vida);
        nave_vida = nullptr;
        freeblock(virtual_);
        virtual_ = nullptr;
        TeclasAMano::TearDown();
    }
    uint8_t px(int x, int y) const { return abuf[y * 640 + x]; }
    // Counts colour c in an inclusive rectangle: (2, 10, 6, 20) covers 5 columns by 11 rows.
    long cuenta(int x1, int y1, int x2, int y2, uint8_t c) const {
        long n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) n += px(x, y) == c;
        return n;
    }
};

using OptionsMenu = TeclasAMano;
using Shop = TeclasAMano;
using StatusPanel = Marco;

} // namespace

TEST_F(OptionsMenu, DevicesSkipWhatTheOtherPlayerHolds) {
    struct Caso {
        int32_t actual, otro;
        uint8_t tecla;
        int32_t queda;
    } casos[] = {
        {0, 0, LEFT, 0},  {1, 0, LEFT, 0},  {2, 0, LEFT, 1},  {2, 1, LEFT, 0},  {0, 0, RIGHT, 1},
        {0, 1, RIGHT, 2}, {1, 0, RIGHT, 2}, {1, 2, RIGHT, 1}, {2, 1, RIGHT, 2},
    };
    for (auto &c : casos) {
        for (uint8_t linea : {0, 1}) {
            int32_t &yo = linea == 0 ? PLAYER1_CONTROLS : PLAYER2_CONTROLS;
            int32_t &el = linea == 0 ? PLAYER2_CONTROLS : PLAYER1_CONTROLS;
            StructMenus.Seleccion = linea;
            yo = c.actual;
            el = c.otro;
            // The key is set for this one call; the hook clears it at the next pump.
            RASTREO[c.tecla] = 1;
            EXPECT_FALSE(TestKeysMenuOptions());
            EXPECT_EQ(yo, c.queda) << "line " << int(linea) << " from " << c.actual << " other "
                                   << c.otro << " key " << int(c.tecla);
            // The other player's device never changes, and false means the menu stays open.
            EXPECT_EQ(el, c.otro);
        }
    }
    PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
}

// A device outside 0-2 (a hand-edited Options.cfg) has no marker; the others
// have theirs at their place.
TEST_F(StatusPanel, OptionsMarkDevicesZeroToTwoOnly) {
    // The options picture is blank and the 10x10 marker is 100 pixels of 77, so rows 60-80 hold
    // 100 marker pixels for each player whose device is 0-2. {7, 0} expects 100 and {-1, 3} none.
    struct Caso {
        int32_t c1, c2;
    } casos[] = {{0, 2}, {2, 1}, {7, 0}, {-1, 3}, {1, 7}};
    StructMenus.MenuOpciones = newblock(0, 0, 639, 479);
    std::memset(block_pixels(StructMenus.MenuOpciones), 0, 640 * 480);
    StructMenus.MarcaOpciones = newblock(0, 0, 9, 9);
    std::memset(block_pixels(StructMenus.MarcaOpciones), 77, 100);
    StructMenus.Seleccion = 5;
    // The selection marker goes at (300, 400), outside rows 60-80, so it stays out of the count.
    StructMenus.PosOpciones[5] = {300, 400};
    // Marker columns of devices 0-2 for each player, tested on row 65.
    const int16_t p1[3] = {70, 130, 190}, p2[3] = {385, 445, 505};
    for (const Caso &c : casos) {
        PLAYER1_CONTROLS = c.c1;
        PLAYER2_CONTROLS = c.c2;
        PintaOpciones();
        EXPECT_EQ(cuenta(0, 60, 639, 80, 77),
                  100 * ((c.c1 >= 0 && c.c1 <= 2) + (c.c2 >= 0 && c.c2 <= 2)))
            << c.c1 << " " << c.c2;
        for (int d = 0; d < 3; d++) {
            EXPECT_EQ(px(p1[d], 65), d == c.c1 ? 77 : 0) << c.c1 << " device " << d;
            EXPECT_EQ(px(p2[d], 65), d == c.c2 ? 77 : 0) << c.c2 << " device " << d;
        }
    }
    freeblock(StructMenus.MenuOpciones);
    freeblock(StructMenus.MarcaOpciones);
    StructMenus.MenuOpciones = StructMenus.MarcaOpciones = nullptr;
    PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
}

TEST_F(OptionsMenu, VolumesStepByTenWithinTheirRange) {
    struct Caso {
        uint8_t linea, tecla, antes, despues;
    } casos[] = {
        {2, LEFT, 5, 0},      {2, LEFT, 10, 0},     {2, LEFT, 11, 1}, {2, RIGHT, 250, 255},
        {2, RIGHT, 240, 250}, {2, RIGHT, 245, 255}, {3, LEFT, 0, 0},  {3, RIGHT, 100, 110},
    };
    for (auto &c : casos) {
        StructMenus.Seleccion = c.linea;
        // The other volume is read before the press, so the check afterwards shows that only one
        // volume moved.
        uint8_t otro = c.linea == 2 ? VOLUMEN_MUSICA : VOLUMEN_SONIDO;
        (c.linea == 2 ? CambiaVolumenSonido : CambiaVolumenMusica)(c.antes);
        RASTREO[c.tecla] = 1;
        TestKeysMenuOptions();
        EXPECT_EQ(c.linea == 2 ? VOLUMEN_SONIDO : VOLUMEN_MUSICA, c.despues)
            << int(c.antes) << (c.tecla == LEFT ? " left" : " right");
        EXPECT_EQ(c.linea == 2 ? VOLUMEN_MUSICA : VOLUMEN_SONIDO, otro);
    }
    // Lines 4 and 5 change nothing; the edges do not move the selection.
    CambiaVolumenSonido(255);
    CambiaVolumenMusica(255);
    for (uint8_t linea : {4, 5}) {
        StructMenus.Seleccion = linea;
        RASTREO[LEFT] = 1;
        TestKeysMenuOptions();
        EXPECT_EQ(VOLUMEN_SONIDO, 255);
        EXPECT_EQ(VOLUMEN_MUSICA, 255);
    }
    StructMenus.Seleccion = 0;
    // Up (0x48) on the first line and Down (0x50) on the last leave the selection where it was.
    RASTREO[0x48] = 1;
    TestKeysMenuOptions();
    EXPECT_EQ(StructMenus.Seleccion, 0);
    StructMenus.Seleccion = 5;
    RASTREO[0x50] = 1;
    TestKeysMenuOptions();
    EXPECT_EQ(StructMenus.Seleccion, 5);
    RASTREO[0x1C] = 1;
    EXPECT_TRUE(TestKeysMenuOptions()); // Enter on the last line leaves
    RASTREO[0x01] = 1;
    EXPECT_TRUE(TestKeysMenuOptions());
}

TEST_F(Shop, PurchasesArePaidOnceAndOnlyWithEnoughMoney) {
    // The third field of each entry is the price the cases rely on: 15 for slot 0, 500 for slot 5
    // and 2500 for slot 6.
    static const ArticuloCompra precios[7] = {{41, 71, 15},   {41, 125, 30},  {41, 179, 60},
                                              {41, 232, 120}, {41, 285, 240}, {41, 338, 500},
                                              {41, 392, 2500}};
    std::memcpy(StructMenus.Compra, precios, sizeof precios);
    Player p{};
    // The player's keys point into RASTREO, so setting an entry there is a press of that player's
    // key.
    p.TeclaArriba = &RASTREO[0x48];
    p.TeclaAbajo = &RASTREO[0x50];
    p.TeclaDisparo = &RASTREO[0x1D];
    struct Caso {
        int16_t item;
        int32_t dinero, queda;
        int32_t municion, vidas; // of the item's slot after the press
    } casos[] = {
        {0, 15, 0, 1, 3},   {0, 14, 14, 0, 3},     {5, 500, 0, 1, 3},
        {6, 2500, 0, 0, 4}, {6, 2499, 2499, 0, 3},
    };
    // Fire (0x1D) buys the selected item once, and only when Dinero covers the price. Slots 0-5
    // add one round to that slot and slot 6 adds a life. With 14 for a price of 15, nothing
    // changes.
    for (auto &c : casos) {
        std::memset(p.Municion, 0, sizeof p.Municion);
        p.Vidas = 3;
        p.Dinero = c.dinero;
        int16_t sel = c.item;
        RASTREO[0x1D] = 1;
        EXPECT_FALSE(TestKeysMenuCarga(&p, 2, &sel));
        EXPECT_EQ(p.Dinero, c.queda);
        if (c.item < 6) {
            EXPECT_EQ(p.Municion[c.item], c.municion);
        }
        EXPECT_EQ(p.Vidas, c.vidas);
    }
    // Up and down stop at the ends of the list.
    int16_t sel = 0;
    // Up on item 0 and Down on item 6 leave the selection unchanged.
    RASTREO[0x48] = 1;
    TestKeysMenuCarga(&p, 0, &sel);
    EXPECT_EQ(sel, 0);
    sel = 6;
    RASTREO[0x50] = 1;
    TestKeysMenuCarga(&p, 0, &sel);
    EXPECT_EQ(sel, 6);

    // F2 brings player 2 in once; Esc ends the shop.
    Player2.Vidas = 0;
    // F2 (0x3C) gives player 2 three lives and sets ContinuePlayer2 only while it is 0; a second
    // F2 leaves Vidas at 0.
    ContinuePlayer2 = 0;
    RASTREO[0x3C] = 1;
    EXPECT_FALSE(TestKeysMenuCarga(&p, 0, &sel));
    EXPECT_EQ(Player2.Vidas, 3);
    EXPECT_EQ(ContinuePlayer2, 1);
    Player2.Vidas = 0;
    RASTREO[0x3C] = 1;
    TestKeysMenuCarga(&p, 0, &sel);
    EXPECT_EQ(Player2.Vidas, 0);
    RASTREO[0x01] = 1;
    EXPECT_TRUE(TestKeysMenuCarga(&p, 0, &sel));
    ContinuePlayer2 = 0;
}

TEST_F(StatusPanel, LivesEnergyBarAndScoreOfEachPlayer) {
    // Energy 37 fills 38 rows, y - 40 to y - 3, five columns wide, so the fill is Energia + 1 rows
    // tall. The frame columns 1 and 7 reach at least row y - 104.
    Player1.Vidas = 5;
    Player1.Energia = 37;
    Player1.EspecialActual = 0;
    std::memset(Player1.TiposEspecial, 0, sizeof Player1.TiposEspecial);
    int16_t y = 480 - 16;
    PintaVidaPlayer(10, y, &Player1);
    EXPECT_EQ(px(10, y), 9); // the ship picture at (x, y)
    // The fill: columns 2-6, rows y-3-37 .. y-3; the frame: columns 1 and 7.
    EXPECT_EQ(cuenta(2, y - 40, 6, y - 3, 194), 5 * 38);
    // Row y - 41, just above the 38-row fill, is still clear.
    EXPECT_EQ(px(4, y - 41), 0);
    EXPECT_EQ(px(1, y - 50), 140);
    EXPECT_EQ(px(7, y - 104), 140);
    EXPECT_EQ(px(4, y - 2), 140);
    // "X 5" after the ship and one character cell, on the ship's bottom line.
    EXPECT_GT(cuenta(10 + 24 + 8, y + 16 - 8, 10 + 24 + 8 + 23, y + 15, 141), 0);
    // The 8-pixel cell right after the 24-pixel ship stays empty, so the count text starts at x +
    // 24 + 8, on the ship's lower 8 rows.
    EXPECT_EQ(cuenta(10 + 24, y + 16 - 8, 10 + 24 + 7, y + 15, 141), 0);

    // Player 2 keeps its bar at the right edge.
    Player2.Vidas = 2;
    // Energy 100 fills 101 rows in columns 633-637, framed by 632 and 638, whatever x is passed.
    Player2.Energia = 100;
    std::memset(Player2.TiposEspecial, 0, sizeof Player2.TiposEspecial);
    PintaVidaPlayer(500, y, &Player2);
    EXPECT_EQ(cuenta(633, y - 103, 637, y - 3, 194), 5 * 101);
    EXPECT_EQ(px(632, y - 60), 140);
    EXPECT_EQ(px(638, y - 60), 140);

    // Out of the game: "Pulsa F2" until player 2 has joined once, then nothing.
    std::memset(abuf, 0, 640 * 480);
    // With no lives and not yet joined, 8 character cells (64 pixels) of text are drawn from (500,
    // y). Once ContinuePlayer2 is 1, neither the text nor the bar is drawn.
    Player2.Vidas = 0;
    ContinuePlayer2 = 0;
    PintaVidaPlayer(500, y, &Player2);
    EXPECT_GT(cuenta(500, y, 563, y + 7, 141), 0);
    std::memset(abuf, 0, 640 * 480);
    ContinuePlayer2 = 1;
    PintaVidaPlayer(500, y, &Player2);
    EXPECT_EQ(cuenta(0, 0, 639, 479, 141) + cuenta(0, 0, 639, 479, 194), 0);
    ContinuePlayer2 = 0;

    // Scores: signed, from (x, y).
    std::memset(abuf, 0, 640 * 480);
    // Only players 1 and 2 are counted, and 0 and 3 are ignored. A negative amount lowers the
    // score, which leaves player 1 at 250 and player 2 at -30.
    Player1.Puntuacion = 0;
    AumentaPuntuacion(1, 250);
    AumentaPuntuacion(2, -30);
    AumentaPuntuacion(0, 1000);
    AumentaPuntuacion(3, 1000);
    EXPECT_EQ(Player1.Puntuacion, 250);
    Player2.Puntuacion = 0;
    AumentaPuntuacion(2, -30);
    EXPECT_EQ(Player2.Puntuacion, -30);
    // The text in 141 over a one-pixel ring of ink (1) and nothing else: each
    // pixel is text where the plain text is, ink where a neighbour is, else clear.
    GestionaPuntuacion(4, 4, &Player1);
    // The drawn score is kept in hud and the plain text is redrawn alone. DrawText returns 80, 10
    // characters of 8 pixels.
    std::vector<uint8_t> hud(abuf, abuf + 640 * 480);
    std::memset(abuf, 0, 640 * 480);
    EXPECT_EQ(DrawText(4, 4, "SCORE: 250", 141, 0), 80);
    int tinta = 0, fallos = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 100; x++) {
            bool vecino = false;
            // The 3x3 neighbourhood includes the pixel itself, but text pixels are matched first,
            // so an expected 1 is outline only.
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    vecino |= y + dy >= 0 && x + dx >= 0 && px(x + dx, y + dy) == 141;
            uint8_t esperado = px(x, y) == 141 ? 141 : vecino ? 1 : 0;
            tinta += esperado == 1;
            fallos += hud[y * 640 + x] != esperado;
        }
    // More than 80 outline pixels show that a ring was drawn, and not merely that empty pixels
    // matched.
    EXPECT_GT(tinta, 80);
    EXPECT_EQ(fallos, 0);
    Player1.Puntuacion = Player2.Puntuacion = 0;
}

// Every glyph and picture of the status keeps off the screen's outer rows and
// columns in both modes, with two-digit counts and the longest scores, and
// pictures of the sizes each mode loads.
TEST_F(StatusPanel, StatusStaysInsideTheScreenInBothModes) {
    // Draws the whole status in each mode, with pictures at that mode's size, halved in 320x200
    // (ship 12x8, icon 18x14), and requires no set pixel on the outer rows and columns.
    TipoDSpecial arma{};
    for (int16_t modo : {MODO_640x480, MODO_320x200}) {
        SCOPED_TRACE(modo);
        MODO = modo;
        gestiona_modo_video();
        freeblock(virtual_);
        virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
        abuf = block_pixels(virtual_);
        std::memset(abuf, 0, size_t(XMAX) * YMAX);
        int16_t s = modo == MODO_640x480 ? 1 : 2;
        freeblock(nave_vida);
        nave_vida = newblock(0, 0, int16_t(24 / s - 1), int16_t(16 / s - 1));
        std::memset(block_pixels(nave_vida), 9, size_t(24 / s) * (16 / s));
        arma.DMenu = newblock(0, 0, int16_t(36 / s - 1), int16_t(28 / s - 1));
        std::memset(block_pixels(arma.DMenu), 9, size_t(36 / s) * (28 / s));
        for (Player *p : {&Player1, &Player2}) {
            // Nine lives, full energy, 99 rounds and the lowest 32-bit score give the widest
            // texts.
            p->Vidas = 9;
            p->Energia = 100;
            p->EspecialActual = 0;
            std::memset(p->TiposEspecial, 0, sizeof p->TiposEspecial);
            p->TiposEspecial[0] = &arma;
            p->Municion[0] = 99;
        }
        // Written as -2147483647 - 1 because the literal 2147483648 is not an int.
        Player1.Puntuacion = -2147483647 - 1;
        Player2.Puntuacion = -2147483647 - 1;
        PintaStatus();
        long borde = 0, dibujado = 0;
        for (int y = 0; y < YMAX; y++)
            for (int x = 0; x < XMAX; x++) {
                uint8_t c = abuf[y * XMAX + x];
                dibujado += c != 0;
                if (x == 0 || y == 0 || x == XMAX - 1 || y == YMAX - 1) borde += c != 0;
            }
        EXPECT_GT(dibujado, 0);
        EXPECT_EQ(borde, 0);
        freeblock(arma.DMenu);
    }
    for (Player *p : {&Player1, &Player2}) {
        std::memset(p->TiposEspecial, 0, sizeof p->TiposEspecial);
        p->Puntuacion = 0;
    }
    // Restores 640x480 and a matching virtual_, so Marco::TearDown frees a screen-sized block of
    // the default mode.
    Player2.Vidas = 0;
    MODO = MODO_640x480;
    gestiona_modo_video();
    freeblock(virtual_);
    virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
    abuf = block_pixels(virtual_);
}

TEST(StageTable, RecordsFoundByNameOrCodeAndMalformedOnesRejected) {
    // The table has free text before and between records, spaces inside one bracket, and one
    // record on a single line with no spaces after the colons.
    const char *tabla = "free text [ FASE1 ]\nMapa: a.map\nFondo: a.pcx\nNubes: YES\n"
                        "Musica: a.xm\nNodriza: a.nod\nX: 320\nY: -5\nLluvia: yes\nCodigo: 111\n"
                        "between [FASE2]Mapa:b.map Fondo:b.pcx Nubes:NO Musica:b.xm "
                        "Nodriza:b.nod X:1 Y:2 Lluvia:YES Codigo:123456789\n";
    struct Caso {
        const char *buscado;
        bool hallado;
        const char *nombre;
    } casos[] = {{"FASE1", true, "FASE1"}, {"111", true, "FASE1"}, {"123456789", true, "FASE2"},
                 {"FASE2", true, "FASE2"}, {"fase2", false, ""},   {"12345678", false, ""}};
    // A fresh scanner per case starts every search at the top of the text. Lookup is by name or by
    // the full Codigo and is case-sensitive, so "fase2" and the prefix "12345678" are not found.
    for (auto &c : casos) {
        CfgScan s(tabla, "fases.scr");
        RegFase r{};
        EXPECT_EQ(BuscaFase(s, c.buscado, &r), c.hallado) << c.buscado;
        if (c.hallado) {
            EXPECT_STREQ(r.Nombre, c.nombre);
        }
    }
    CfgScan s(tabla, "fases.scr");
    RegFase r{};
    ASSERT_TRUE(BuscaFase(s, "FASE1", &r));
    EXPECT_STREQ(r.Fondo, "a.pcx");
    EXPECT_EQ(r.Nubes, 1);
    EXPECT_EQ(r.Y, -5);
    EXPECT_EQ(r.Lluvia, 0); // only YES in capitals

    struct Malo {
        std::string texto;
        const char *mensaje;
    } malos[] = {
        {"[FASE1]\nMapa: a\nFondo: b\nNubes: NO\nMusica: m\nNodriza: n\nX: 1\nY: 2\nLluvia: NO\n"
         "Codigo: 1234567890\n",
         "Error en el fichero fases.scr: valor de \"Codigo:\" demasiado largo (maximo 9 "
         "caracteres)."},
        {"[FASE1]\nMapa: a\nFondo: b\nMusica: m\n",
         "Error en el fichero fases.scr: se esperaba \"Nubes:\"."},
        {"[ ]", "Error en el fichero fases.scr: falta el nombre de una fase tras \"[\"."},
        {"[FASE1 Mapa: a",
         "Error en el fichero fases.scr: falta \"]\" tras el nombre de una fase."},
        {"[FASE1]\nMapa: " + std::string(100, 'm'),
         "Error en el fichero fases.scr: valor de \"Mapa:\" demasiado largo (maximo 99 "
         "caracteres)."},
    };
    // With TrapFatal in scope, each malformed text must throw FatalError with its exact message.
    // FASE9 is in none of them, so the scan reaches the fault. The limits are 9 characters for
    // Codigo and 99 for Mapa, and keys must come in order, so Musica where Nubes belongs fails.
    for (auto &m : malos) {
        TrapFatal trap;
        CfgScan t(m.texto, "fases.scr");
        RegFase q{};
        try {
            BuscaFase(t, "FASE9", &q);
            ADD_FAILURE() << m.texto;
        } catch (const FatalError &e) {
            EXPECT_STREQ(e.what(), m.mensaje);
        }
    }
}

TEST(StageTable, MissingTableIsFatalNamingIt) {
    std::string dir = fx::temp_dir();
    // With no archive active and an empty working directory, IniciaFase must fail with a message
    // that names fases.scr.
    ActivaFilePak(nullptr);
    fx::in_dir(dir, [] {
        TrapFatal trap;
        try {
            IniciaFase("FASE1");
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError &e) {
            EXPECT_STREQ(e.what(), "Falta el fichero fases.scr.");
        }
    });
}

// A background that does not cover the screen would be read outside its rows
// as the stage scrolls: the stage load stops naming it. One exactly as tall as
// the screen starts at its top row.
TEST_F(StatusPanel, BackgroundMustCoverTheScreen) {
    freeblock(nave_vida); // the stage load brings its own
    nave_vida = nullptr;
    std::string dir = fx::temp_dir();
    // A 470-row background and a 320-column one must be rejected; the exact 640x480 one must not.
    fx::write_file(
        dir + "/ZOLTAM.PAK",
        fx::pak({{".\\player1\\navevida.pcx", fx::pcx(24, 16, [](int, int) { return 9; })},
                 {".\\fondos\\corto.pcx", fx::pcx(640, 470, [](int, int) { return 1; })},
                 {".\\fondos\\justo.pcx", fx::pcx(640, 480, [](int, int) { return 1; })},
                 {".\\fondos\\estrecho.pcx", fx::pcx(320, 960, [](int, int) { return 1; })}}));
    fx::in_dir(dir, [] {
        ASSERT_EQ(ActivaFilePak("ZOLTAM.PAK"), 1);
        for (const char *f : {".\\fondos\\corto.pcx", ".\\fondos\\estrecho.pcx"}) {
            TrapFatal trap;
            try {
                CargaGraphFase(f);
                ADD_FAILURE() << f;
            } catch (const FatalError &e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("El fondo ") + f + " no tiene el tamano de la pantalla.");
            }
            // A failed load may already have loaded the ship and the background, so both are freed
            // before the next try.
            freeblock(nave_vida);
            freeblock(FondoFase);
            nave_vida = FondoFase = nullptr;
        }
        // The exact height is accepted: the load goes on to the scripts, absent here.
        PosMapa = PosMapaTotal = -1;
        // PosMapa and PosMapaTotal start at -1, so finding 0 afterwards shows the load got past
        // the size check. Any later error, from the absent scripts, must not be about the
        // background.
        TrapFatal trap;
        try {
            CargaGraphFase(".\\fondos\\justo.pcx");
        } catch (const FatalError &e) {
            EXPECT_EQ(std::string(e.what()).find("El fondo"), std::string::npos) << e.what();
        }
        EXPECT_EQ(PosMapa, 0);
        EXPECT_EQ(PosMapaTotal, 0);
        freeblock(nave_vida);
        freeblock(FondoFase);
        nave_vida = FondoFase = nullptr;
    });
    // The archive is turned off again, so later tests do not read from this one.
    ActivaFilePak(nullptr);
}
