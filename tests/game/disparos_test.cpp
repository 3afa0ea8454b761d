// Shots: the script, the aimed step, the enemy spread and its target, beams,
// sprite shots against enemies and ships, animation delays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/movement.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "support/salida_fatal.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "support/fatal.h"

namespace {

class ShotTest : public ::testing::Test {
  protected:
    TrapFatal trap;
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        mundo::UsaSpritesFicticios();
        mundo::CargaScriptsBasicos();
        mundo::PreparaPlayer(&Player1, 300, 400);
        mundo::AparcaPlayer(&Player2);
        INVULNERABLE = 0;
    }
    void TearDown() override { mundo::LiberaMundo(); }

    static int Cuenta(Disparo *l) {
        int n = 0;
        for (; l; l = l->next) ++n;
        return n;
    }
    // A still enemy of kind NAVE (32x32, life 20).
    ::Enemigo *Nave(int16_t x, int16_t y) {
        CreaEnemigo(x, y, FIND_TIPO_ENEMIGO("NAVE"), nullptr);
        return ListaEnemigos;
    }
};

TEST_F(ShotTest, ReadsTheScript) {
    TipoDisparo *m = FIND_TIPO_DISPARO("METRALLETA_UP");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Direccion, DIR_UP);
    EXPECT_EQ(m->Velocidad, 10);
    EXPECT_EQ(m->Daño, 5);
    EXPECT_EQ(m->TipoExplosion, FIND_TIPO_COSA("EXPLO"));
    EXPECT_EQ(m->NumSpr, 2);
    EXPECT_EQ(get_x(m->Spr[1]), 6);
    EXPECT_EQ(m->Transparente, 1);
    TipoDisparo *r = FIND_TIPO_DISPARO("RAYO");
    EXPECT_EQ(r->NumSpr, 0);
    ASSERT_NE(r->Spr[0], nullptr); // the beam's tile
    EXPECT_EQ(r->Ancho, 8);
    EXPECT_EQ(r->Color, 15);

    const char *base = "[ X ]\nNumDisparos: 1\nTimeRetardo: 0\nDireccion: %s\nVelocidad: 7\n"
                       "Da\xA4o: 1\nTipoExplosion: %s\nNumSpr: %d\nNameSpr: 4x4.pcx\n"
                       "Transparente: %s\nSound: s.wav\n";
    int numero = 0;
    auto script = [&](const char *dir, const char *exp, int n, const char *tr) {
        char buf[512];
        snprintf(buf, sizeof buf, base, dir, exp, n, tr);
        return mundo::EscribeFichero("disp" + std::to_string(++numero) + ".scr", buf);
    };
    LeeTiposDisparo(script("DOWN", "EXPLO", 1, "yes").c_str());
    EXPECT_EQ(FIND_TIPO_DISPARO("X")->Transparente, 0); // only "YES" counts
    EXPECT_EQ(FIND_TIPO_DISPARO("X")->Velocidad, 7);
    mundo::PreparaModo(MODO_320x200);
    LeeTiposDisparo(script("DOWN", "EXPLO", 1, "YES").c_str());
    EXPECT_EQ(FIND_TIPO_DISPARO("X")->Velocidad, 3);
    EXPECT_EQ(FIND_TIPO_DISPARO("X")->Transparente, 1);

    CompruebaScriptsRechazados(
        {
            {script("up", "EXPLO", 1, "NO"), "Error al asignar direccion a un disparo.", "up"},
            {script("UP", "HUMITO", 1, "NO"), "Error al asignar Explosion a un disparo.", "HUMITO"},
            {script("UP", "EXPLO", 31, "NO"), "NumSpr: 31 fuera de 0 a 30", nullptr},
            {script("UP", "EXPLO", 2, "NO"), "se esperaba la clave \"NameSpr:\"", nullptr},
        },
        "X", [](const std::string &f) { LeeTiposDisparo(f.c_str()); });
}

TEST_F(ShotTest, CalculaDisparoDirigido) {
    struct Caso {
        int16_t x, y, tx, ty, pasos, ex, ey;
    };
    const Caso casos[] = {
        {0, 0, 10, 0, 4, 4, 0},     {0, 0, -3, 6, 2, -1, 2},  {5, 5, 100, 100, 3, 8, 8},
        {0, 0, 10, 5, 2, 2, 1},     {0, 0, 10, 0, 0, 0, 0},   {0, 0, 10, 0, -3, 0, 0},
        {20, 20, 20, 0, 5, 20, 15}, {0, 0, 1, 1000, 4, 0, 4},
    };
    for (const Caso &c : casos) {
        int16_t x = c.x, y = c.y;
        CalculaDisparoDirigido(&x, &y, c.tx, c.ty, c.pasos);
        EXPECT_EQ(x, c.ex) << c.tx << "," << c.ty << " x" << c.pasos;
        EXPECT_EQ(y, c.ey) << c.tx << "," << c.ty << " x" << c.pasos;
    }
}

TEST_F(ShotTest, FanOfThreeAimedBehindTheShip) {
    // Ship 40x40 at (300, 400): centre (320, 420).
    CanalDisparoEnemigo = 1;
    CreaDisparoEnemigo(100, 100, FIND_TIPO_DISPARO("BALA3"), &Player1);
    ASSERT_EQ(Cuenta(ListaDisparosEnemigos), 3);
    // Inserted at the front: the last created first.
    std::vector<std::pair<int16_t, uint8_t>> got;
    for (Disparo *d = ListaDisparosEnemigos; d; d = d->next) {
        got.insert(got.begin(), {d->x, d->Variante});
        EXPECT_EQ(d->y, 100);
        EXPECT_EQ(d->ObjetivoX, ListaDisparosEnemigos->ObjetivoX);
        EXPECT_EQ(d->ObjetivoY, ListaDisparosEnemigos->ObjetivoY);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int16_t, uint8_t>>{{80, 1}, {95, 0}, {110, 2}}));
    // The target lies on the line through the ship's centre, off the screen on both axes.
    Disparo *d = ListaDisparosEnemigos;
    EXPECT_TRUE(d->ObjetivoX <= 0 || d->ObjetivoX >= XMAX);
    EXPECT_TRUE(d->ObjetivoY <= 0 || d->ObjetivoY >= YMAX);
    EXPECT_EQ((d->ObjetivoX - 320) * (100 - 420), (d->ObjetivoY - 420) * (100 - 320));
    EXPECT_GT(d->ObjetivoY, 420);

    // Straight above the centre: the horizontal component is 1, not 0, so the
    // target crawls sideways one pixel a step until an 8x8 shot on it is off the
    // screen.
    CreaDisparoEnemigo(320, 100, FIND_TIPO_DISPARO("BALA"), &Player1);
    EXPECT_EQ(ListaDisparosEnemigos->x, 320);
    EXPECT_EQ(ListaDisparosEnemigos->ObjetivoX, -8);

    // One sound channel per call, rotating +1, +2, +3.
    CanalDisparoEnemigo = 1;
    std::vector<int> canales;
    for (int i = 0; i < 6; ++i) {
        canales.push_back(CanalDisparoEnemigo);
        CreaDisparoEnemigo(100, 100, FIND_TIPO_DISPARO("BALA"), &Player1);
    }
    EXPECT_EQ(canales, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(ShotTest, AimedShotReachesTheShipAndOnlyOne) {
    mundo::PreparaPlayer(&Player2, 300, 400); // both ships in the same place
    CreaDisparoEnemigo(310, 100, FIND_TIPO_DISPARO("BALA"), PlayerMasCercano(310, 100));
    int frames = 0;
    while (ListaDisparosEnemigos && frames < 200) {
        GestionDisparosEnemigos();
        ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(Player1.Energia + Player2.Energia, 190); // one hit, Player1 tested first
    EXPECT_EQ(Player1.Energia, 90);
    EXPECT_NE(ListaCosas, nullptr); // the hit explosion
    // A parked ship is never hit: the shot flies off the screen.
    mundo::AparcaPlayer(&Player1);
    mundo::AparcaPlayer(&Player2);
    CreaDisparoEnemigo(320, 100, FIND_TIPO_DISPARO("BALA"), &Player1);
    for (int i = 0; i < 400 && ListaDisparosEnemigos; ++i) GestionDisparosEnemigos();
    EXPECT_EQ(ListaDisparosEnemigos, nullptr);
}

// An aimed shot whose line meets the top-left corner: its target lies where a
// shot of its kind (15x21 here) is wholly off the screen, so it leaves within
// the frames its speed needs instead of hovering in the corner.
TEST_F(ShotTest, AimedAtTheCornerLeavesTheScreen) {
    LeeTiposDisparo(mundo::EscribeFichero("esquina.scr",
                                          "[ ESQUINA ]\nNumDisparos: 1\nTimeRetardo: 0\n"
                                          "Direccion: DIRIGIDO\nVelocidad: 4\nDa\xA4o: 10\n"
                                          "TipoExplosion: EXPLO\nNumSpr: 2\nNameSpr: 9x21_60.pcx\n"
                                          "NameSpr: 15x6_61.pcx\nTransparente: NO\nSound: s.wav\n")
                        .c_str());
    TipoDisparo *t = FIND_TIPO_DISPARO("ESQUINA");
    ASSERT_NE(t, nullptr);
    struct Caso {
        int16_t cx, cy; // centre of the ship's sprite
        int16_t x, y;   // where the shot is fired
        int16_t tx, ty; // its target
    } casos[] = {
        // the screen's edge would be (0, -7), where the shot would hover
        {60, 83, 80, 113, -20, -37},
        {100, 100, 150, 152, -50, -56}, // (0, -4)
        {30, 200, 40, 270, -20, -150},  // (0, -10)
        {200, 44, 267, 59, -135, -31},  // (-1, -1)
    };
    for (const Caso &c : casos) {
        mundo::PreparaPlayer(&Player1, int16_t(c.cx - 20), int16_t(c.cy - 20)); // 40x40
        CreaDisparoEnemigo(c.x, c.y, t, &Player1);
        ASSERT_NE(ListaDisparosEnemigos, nullptr);
        EXPECT_EQ(ListaDisparosEnemigos->ObjetivoX, c.tx) << c.x << "," << c.y;
        EXPECT_EQ(ListaDisparosEnemigos->ObjetivoY, c.ty) << c.x << "," << c.y;
        mundo::AparcaPlayer(&Player1); // nothing to hit on the way
        const int pasos = std::max(std::abs(c.tx - c.x), std::abs(c.ty - c.y));
        const int frames = pasos / t->Velocidad + 2;
        for (int i = 0; i < frames && ListaDisparosEnemigos; ++i) GestionDisparosEnemigos();
        EXPECT_EQ(ListaDisparosEnemigos, nullptr)
            << "fired from " << c.x << "," << c.y << " still there after " << frames << " frames";
        while (ListaDisparosEnemigos) list_delete(&ListaDisparosEnemigos, ListaDisparosEnemigos);
    }
}

// Ordinary aims: the target is where the walk from the ship's centre leaves the
// screen (the walk's end on the right and bottom edges and far beyond the
// top-left corner does not depend on the shot's size).
TEST_F(ShotTest, AimedShotTargetsWhereTheWalkLeavesTheScreen) {
    // The walk with the screen's own edges.
    auto objetivo = [](int16_t cx, int16_t cy, int16_t x, int16_t y) {
        int16_t dx = int16_t(x - cx), dy = int16_t(y - cy);
        if (!dx) dx = 1;
        if (!dy) dy = 1;
        int16_t tx = cx, ty = cy;
        while ((0 < tx && tx < XMAX) || (0 < ty && ty < YMAX)) {
            tx = int16_t(tx - dx);
            ty = int16_t(ty - dy);
        }
        return std::pair{tx, ty};
    };
    struct Caso {
        int16_t cx, cy, x, y;
    } casos[] = {
        {320, 420, 100, 100}, {320, 420, 600, 50}, {500, 300, 100, 50}, {100, 400, 600, 40},
        {320, 240, 290, 10},  {600, 200, 20, 180}, {40, 300, 600, 100}, {320, 420, 630, 470},
    };
    TipoDisparo *t = FIND_TIPO_DISPARO("BALA");
    for (const Caso &c : casos) {
        mundo::PreparaPlayer(&Player1, int16_t(c.cx - 20), int16_t(c.cy - 20));
        CreaDisparoEnemigo(c.x, c.y, t, &Player1);
        auto [tx, ty] = objetivo(c.cx, c.cy, c.x, c.y);
        EXPECT_EQ(ListaDisparosEnemigos->ObjetivoX, tx) << c.x << "," << c.y;
        EXPECT_EQ(ListaDisparosEnemigos->ObjetivoY, ty) << c.x << "," << c.y;
    }
}

TEST_F(ShotTest, UpwardBeamCoversTheColumnAndHitsAll) {
    Enemigo *a = Nave(95, 20);
    Enemigo *b = Nave(95, 60);
    CreaDisparo(100, 100, FIND_TIPO_DISPARO("RAYO"), 0, 1);
    // Rows covered: 0-100, 0-70, 0-40, 0-10, then gone when y is -20.
    std::vector<int16_t> ys;
    while (ListaDisparos) {
        ys.push_back(ListaDisparos->y);
        GestionDisparos();
        ASSERT_LT(ys.size(), 10u);
    }
    EXPECT_EQ(ys, (std::vector<int16_t>{100, 70, 40, 10, -20}));
    // Each enemy the column overlapped took 1 per frame and counted a hit.
    EXPECT_EQ(a->Vida, 20 - 3); // missed once the column (0-10) is shorter than it
    EXPECT_EQ(b->Vida, 20 - 2); // at y 60-92, out of the column from y 40 on
    EXPECT_EQ(Player1.Acertados, 5);
    // The tiles: the column is drawn from the top edge.
    EXPECT_EQ(mundo::Pixel(101, 0), 64);
}

TEST_F(ShotTest, BulletHitsOnlyTheFirstEnemyInTheList) {
    Enemigo *primero_creado = Nave(100, 50);
    Enemigo *cabeza = Nave(100, 50);
    CreaDisparo(110, 60, FIND_TIPO_DISPARO("METRALLETA_UP"), 0, 1);
    GestionDisparos();
    EXPECT_EQ(ListaDisparos, nullptr); // used up
    EXPECT_EQ(cabeza->Vida, 15);
    EXPECT_EQ(primero_creado->Vida, 20);
    EXPECT_EQ(Player1.Acertados, 1);
}

TEST_F(ShotTest, BulletLeavingAtTheTopStillHitsUndrawn) {
    Enemigo *e = Nave(100, -30); // reaches rows -30 .. 2
    // Shot 6x12 at y -5: its corner is off screen, its sprite still reaches row 6.
    CreaDisparo(110, -5, FIND_TIPO_DISPARO("METRALLETA_UP"), 0, 1);
    GestionDisparos();
    EXPECT_EQ(e->Vida, 15);
    EXPECT_EQ(ListaDisparos, nullptr);
    // Without an enemy it moves on and is deleted once y + h <= 0.
    CreaDisparo(300, 15, FIND_TIPO_DISPARO("METRALLETA_UP"), 0, 2);
    std::vector<int16_t> ys;
    while (ListaDisparos) {
        ys.push_back(ListaDisparos->y);
        GestionDisparos();
    }
    EXPECT_EQ(ys, (std::vector<int16_t>{15, 5, -5, -15}));
}

TEST_F(ShotTest, VariantsAndAnimationDelay) {
    TipoDisparo *m = FIND_TIPO_DISPARO("METRALLETA_UP"); // TimeRetardo 0, 2 sprites
    CreaDisparo(300, 300, m, 1, 1);
    CreaDisparo(300, 300, m, 2, 1);
    GestionDisparos();
    Disparo *d2 = ListaDisparos, *d1 = ListaDisparos->next;
    EXPECT_EQ(d1->x, 290);
    EXPECT_EQ(d2->x, 310);
    EXPECT_EQ(d1->y, 290);
    EXPECT_EQ(d1->Frame, 1);
    GestionDisparos();
    EXPECT_EQ(d1->Frame, 0);
    // TimeRetardo 2: the sprite changes every third frame.
    m->TimeRetardo = 2;
    CreaDisparo(300, 300, m, 0, 1);
    Disparo *d = ListaDisparos;
    std::vector<int16_t> frames;
    for (int i = 0; i < 7; ++i) {
        GestionDisparos();
        frames.push_back(d->Frame);
    }
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 0, 1, 1, 1, 0, 0}));
}

TEST_F(ShotTest, DownwardEnemyBeamDrainsEnergyEveryFrame) {
    mundo::PreparaPlayer(&Player1, 100, 300); // hit box 110..130 x 310..330
    TipoDisparo *r = FIND_TIPO_DISPARO("LLUVIA_ABAJO");
    CreaDisparoEnemigo(116, 200, r, &Player1);
    for (int i = 0; i < 3; ++i) GestionDisparosEnemigos();
    EXPECT_NE(ListaDisparosEnemigos, nullptr); // a beam is not used up
    EXPECT_EQ(ListaDisparosEnemigos->y, 260);
    // The beam's box runs from y to the bottom edge: it covers the ship on all three.
    EXPECT_EQ(Player1.Energia, 100 - 3 * 7);
    for (int i = 0; i < 20 && ListaDisparosEnemigos; ++i) GestionDisparosEnemigos();
    EXPECT_EQ(ListaDisparosEnemigos, nullptr);
}

} // namespace
