// What mothership parts do each frame: hits, damage passed to the main body,
// wrecks, break-offs, defeat, leaving, activation and the energy bar.
#include "nodrizas_fixture.h"
#include "game/items.h"
#include "graph/transpa.h"

#include <algorithm>
#include <iterator>

using namespace nodrizas_test;

namespace {

class PintaNodrizaTest : public MundoNodrizas {
  protected:
    // A player shot kind: a 4x6 bullet, or a beam (no sprites) going up.
    TipoDisparo *Bala(int32_t daño, bool rayo = false) {
        TipoDisparo *t = NuevoTipo(&ListaTiposDisparo, rayo ? "RAYO" : "BALA");
        t->Direccion = DIR_UP;
        t->Daño = daño;
        t->NumSpr = rayo ? 0 : 1;
        t->Spr[0] = mundo::BloqueSolido(4, 6, 9);
        t->TipoExplosion = explo;
        return t;
    }
    // Main body CUERPO (100x80) at (200, 100) with a turret hanging below it at
    // (10, 90) and a wing left of it at (-40, 10), the wing carrying an ornament.
    void Nave() {
        m = EnPantalla("CUERPO", 200, 100);
        torreta = Parte(m, "TORRETA", 10, 90);
        ala = Parte(m, "ALA", -40, 10);
        adorno = Parte(ala, "ADORNO", 0, 0);
    }
    void Frame() { GestionaNodrizas(ListaNodrizasPantalla); }
    NodoNodriza *m = nullptr, *torreta = nullptr, *ala = nullptr, *adorno = nullptr;
};

TEST_F(PintaNodrizaTest, HitOnASubPartWearsTheMainBodyByWhatItAbsorbed) {
    Nave();
    Frame(); // parts take their places
    // Sub-part with life 30 hit for 50: the main body loses 30, not 50.
    CreaDisparo(int16_t(torreta->x + 8), int16_t(torreta->y + 8), Bala(50), 0, 1);
    Frame();
    EXPECT_EQ(torreta->Vida, -20);
    EXPECT_EQ(m->Vida, 250 - 30);
    EXPECT_EQ(Player1.Puntuacion, 7);
    EXPECT_EQ(Player1.Acertados, 1);
    EXPECT_EQ(ListaDisparos, nullptr); // a sprite shot is used up
    EXPECT_EQ(CuentaCosas(explo), 1);
    EXPECT_EQ(CuentaCosas(exploTorreta), 2); // its life ran out
    EXPECT_EQ(CuentaHijos(m), 2);            // it has a wreck: it stays

    // A direct hit of 5 on the main body takes it twice.
    m->Vida = 100;
    CreaDisparo(int16_t(m->x + 45), int16_t(m->y + 60), Bala(5), 0, 2);
    Frame();
    EXPECT_EQ(m->Vida, 90);
    EXPECT_EQ(Player2.Puntuacion, 50);
}

TEST_F(PintaNodrizaTest, WreckStaysWithItsParentAndSmokesEveryThirdFrame) {
    Nave();
    torreta->Vida = 0;
    for (int i = 0; i < 9; i++) Frame();
    EXPECT_EQ(CuentaCosas(humo), 3);
    EXPECT_EQ(torreta->x, 210);
    EXPECT_EQ(mundo::Pixel(torreta->x + 1, torreta->y + 1), 40); // the wreck sprite
    // A wreck no longer collides: shots pass over it.
    CreaDisparo(int16_t(torreta->x + 8), int16_t(torreta->y + 8), Bala(50), 0, 1);
    Frame();
    EXPECT_EQ(Player1.Acertados, 0);
    EXPECT_EQ(m->Vida, 250);
}

TEST_F(PintaNodrizaTest, PartWithoutWreckBreaksOffWithItsChildren) {
    m = EnPantalla("CUERPO", 200, 100);
    ala = Parte(m, "ALA", -40, 10);
    adorno = Parte(ala, "ADORNO", 0, 0);
    torreta = Parte(m, "TORRETA", 10, 90); // after the wing
    Frame();
    torreta->x = torreta->y = 0; // stale until it acts again
    CreaDisparo(int16_t(ala->x + 10), int16_t(ala->y + 2), Bala(50), 0, 1);
    Frame();
    ASSERT_EQ(CuentaHijos(m), 1);
    EXPECT_EQ(m->PrimerHijo, torreta);
    EXPECT_EQ(m->Vida, 250 - 40);
    EXPECT_EQ(CuentaCosas(exploAla), 1); // the wing's own, none from its ornament
    // The deletion stopped this tree's walk: the turret after it waited a frame.
    EXPECT_EQ(torreta->x, 0);
    Frame();
    EXPECT_EQ(torreta->x, 210);
}

TEST_F(PintaNodrizaTest, DefeatExplodesPartByPart) {
    Nave();
    Frame();
    m->Vida = 10;
    CreaDisparo(int16_t(m->x + 45), int16_t(m->y + 60), Bala(50), 0, 1);
    Frame();
    EXPECT_EQ(ListaNodrizasPantalla->PrimerHijo, nullptr);
    EXPECT_EQ(ListaNodrizasPantalla->UltimoHijo, nullptr);
    EXPECT_EQ(CuentaCosas(exploCuerpo), 3 + 3); // from the hit, then from the defeat
    EXPECT_EQ(CuentaCosas(exploTorreta), 2);
    EXPECT_EQ(CuentaCosas(exploAla), 2); // wing and ornament
    EXPECT_EQ(Player1.Puntuacion, 50);
}

TEST_F(PintaNodrizaTest, MainBodyWornDownBySubPartHitsFallsNextFrame) {
    Nave();
    Frame();
    m->Vida = 20;
    CreaDisparo(int16_t(torreta->x + 8), int16_t(torreta->y + 8), Bala(30), 0, 1);
    Frame();
    EXPECT_EQ(m->Vida, -10);
    ASSERT_NE(ListaNodrizasPantalla->PrimerHijo, nullptr);
    Frame();
    EXPECT_EQ(ListaNodrizasPantalla->PrimerHijo, nullptr);
    EXPECT_EQ(CuentaCosas(exploCuerpo), 3);
}

// A sub-part destroyed by hits leaves a "+1" token at its centre; one that
// breaks off (no wreck) also makes the main body fire an eighth faster, and
// the count towards its next shot keeps up.
TEST_F(PintaNodrizaTest, DestroyedPartDropsAPlusOneAndOneBreakingOffSpeedsTheBody) {
    TipoItem *mas = NuevoTipo(&ListaTiposItem, "+1");
    mas->NumSpr = 1;
    mas->Spr[0] = mundo::BloqueSolido(10, 10, 50);
    Nave();
    Frame();
    m->RetardoDisparo = 9; // due to fire at the kind's delay of 9
    CreaDisparo(int16_t(torreta->x + 8), int16_t(torreta->y + 8), Bala(50), 0, 1); // a wreck
    Frame();
    ASSERT_NE(ListaItems, nullptr);
    EXPECT_EQ(ListaItems->x, 210 + 10 - 5);
    EXPECT_EQ(m->Tipo->RetardoDisparo, 9);
    CreaDisparo(int16_t(ala->x + 10), int16_t(ala->y + 2), Bala(50), 0, 1); // the wing breaks off
    Frame();
    ASSERT_NE(ListaItems, nullptr);
    EXPECT_EQ(ListaItems->Tipo, mas);
    EXPECT_EQ(ListaItems->x, 200 - 40 + 15 - 5);
    ASSERT_NE(ListaItems->next, nullptr);
    EXPECT_EQ(m->Tipo->RetardoDisparo, 9 - 1);
    EXPECT_EQ(m->RetardoDisparo, 8);
}

TEST_F(PintaNodrizaTest, LeavingByItsMovementGivesNoPointsNoExplosions) {
    NodoNodriza *movil = EnPantalla("MOVIL", 200, int16_t(YMAX - 6));
    Parte(movil, "TORRETA", 0, 0);
    Frame();
    EXPECT_EQ(movil->Vida, 100); // still there: y = YMAX - 2
    Frame();
    EXPECT_EQ(ListaNodrizasPantalla->PrimerHijo, nullptr);
    EXPECT_EQ(ListaCosas, nullptr);
    EXPECT_EQ(Player1.Puntuacion, 0);
}

// A main body sways and dives along its pattern and turns a step short of
// every edge: once it has come down into view, no part of its box leaves the
// screen, at the turns nor on the steps after them.
TEST_F(PintaNodrizaTest, MainBodyTurnsInsideTheScreen) {
    TipoMovimiento *p = NuevoTipo(&ListaTiposMovimiento, "PICADO");
    const uint8_t pasos[] = {MOV_RIGHT_TO_LEFT, MOV_LEFT_TO_RIGHT, MOV_UP_TO_DOWN, MOV_DOWN_TO_UP,
                             MOV_LOOP};
    std::copy(std::begin(pasos), std::end(pasos), p->Pasos);
    NodoNodriza *movil = EnPantalla("MOVIL", 10, -79); // 100x80, speed 4
    movil->Movimiento = p;
    int fuera = 0, entrada = -1, minx = XMAX, maxx = 0, maxy = 0;
    for (int f = 0; f < 800; f++) {
        Frame();
        ASSERT_EQ(ListaNodrizasPantalla->PrimerHijo, movil) << f;
        bool entera =
            movil->x >= 0 && movil->y >= 0 && movil->x + 100 <= XMAX && movil->y + 80 <= YMAX;
        if (entrada < 0 && entera) entrada = f;
        if (entrada >= 0) {
            fuera += !entera;
            minx = std::min<int>(minx, movil->x);
            maxx = std::max<int>(maxx, movil->x + 100);
            maxy = std::max<int>(maxy, movil->y + 80);
        }
    }
    EXPECT_GE(entrada, 0);
    EXPECT_EQ(fuera, 0);
    EXPECT_LT(minx, 4); // it reached both sides
    EXPECT_GT(maxx, XMAX - 4);
    EXPECT_GT(maxy, YMAX - 4); // and dove to the bottom
}

// Over a ground a part darkens the frame under its half-size shadow; on a
// stage whose table says it has none (negative Y: space) it casts none.
TEST_F(PintaNodrizaTest, NoShadowOverAStageWithoutGround) {
    const uint16_t antes = _Sombra[5];
    _Sombra[5] = 3;
    for (int32_t y : {0, -1}) {
        YNod = y;
        std::memset(abuf, 5, size_t(XMAX) * size_t(YMAX));
        m = EnPantalla("CUERPO", 200, 100); // 100x80: shadow 50x40 at (300, 180)
        Frame();
        EXPECT_EQ(mundo::Pixel(310, 190), y < 0 ? 5 : 3) << "Y " << y;
        ListaNodrizasPantalla->PrimerHijo->Vida = 0; // defeated: gone next frame
        Frame();
    }
    YNod = 0;
    _Sombra[5] = antes;
}

TEST_F(PintaNodrizaTest, ScenerySubPartIsNeverHit) {
    Nave();
    adorno->OffsetY = 100; // below the wing, clear of the other parts
    Frame();
    Frame();
    CreaDisparo(int16_t(adorno->x + 3), int16_t(adorno->y + 2), Bala(50), 0, 1);
    Frame();
    EXPECT_NE(ListaDisparos, nullptr);
    EXPECT_EQ(adorno->Vida, 40);
    EXPECT_EQ(m->Vida, 250);
}

TEST_F(PintaNodrizaTest, BeamHitsEveryFrameAndStays) {
    Nave();
    Frame();
    CreaDisparo(int16_t(m->x + 45), 400, Bala(1, true), 0, 1);
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_NE(ListaDisparos, nullptr);
    EXPECT_EQ(Player1.Acertados, 3);
    EXPECT_EQ(Player1.Puntuacion, 3 * 50);
    EXPECT_EQ(m->Vida, 250 - 3 * 2);
}

TEST_F(PintaNodrizaTest, SpecialShotHitIsAppliedOnceAndUsesItUp) {
    Nave();
    Frame();
    TipoDSpecial *k = NuevoTipo(&ListaTiposDSpecial, "MISIL_UP");
    k->Direccion = DSP_UP;
    k->Daño = 20;
    k->NumSpr = 1;
    k->Spr[0] = mundo::BloqueSolido(6, 10, 9);
    CreaDSpecial(int16_t(m->x + 40), int16_t(m->y + 60), k, 2, 0);
    CreaDSpecial(int16_t(m->x + 40), int16_t(m->y + 60), k, 2, 0);
    Frame();
    EXPECT_EQ(Player2.SAcertados, 1);
    EXPECT_EQ(Player2.SLanzados, 2);
    EXPECT_EQ(m->Vida, 250 - 40);
    ASSERT_NE(ListaDSpecial, nullptr);
    EXPECT_EQ(ListaDSpecial->next, nullptr);
}

TEST_F(PintaNodrizaTest, ShipContactCostsTenOnBothSidesEveryFrame) {
    Nave();
    Frame();
    mundo::PreparaPlayer(&Player1, int16_t(m->x + 30), int16_t(m->y + 50), 40, 40);
    Frame();
    Frame();
    EXPECT_EQ(m->Vida, 250 - 2 * 20);
    EXPECT_EQ(Player1.Energia, 100 - 2 * 10);
    EXPECT_EQ(CuentaCosas(peque), 2);
}

// A player out of the game has its ship parked at (1000, 1000): a part that
// passes over that point neither scores for it, nor hurts it, nor explodes there.
TEST_F(PintaNodrizaTest, ParkedShipOfAPlayerOutOfTheGameIsNeverTouched) {
    Nave();
    mundo::PreparaPlayer(&Player2, 1000, 1000, 40, 40);
    mundo::AparcaPlayer(&Player2);
    Player2.Energia = 100;
    for (int16_t y = 900; y <= 1040; y += 20) {
        m->x = 960;
        m->y = y;
        Frame();
    }
    EXPECT_EQ(Player2.Puntuacion, 0);
    EXPECT_EQ(Player2.Energia, 100);
    EXPECT_EQ(m->Vida, 250);
    EXPECT_EQ(CuentaCosas(peque), 0);
    // In the game again, the same ship is touched.
    Player2.Vidas = 1;
    m->y = 980;
    Frame();
    EXPECT_EQ(Player2.Energia, 90);
}

TEST_F(PintaNodrizaTest, ActivationEntersAtX100) {
    NodoNodriza *dentro = Parte(ListaNodrizasMapa, "CUERPO", 500, 300);
    NodoNodriza *lejos = Parte(ListaNodrizasMapa, "CUERPO", 500, -100);
    Parte(dentro, "TORRETA", 10, 10);
    PosMapaTotal = 0;
    GestionaNodrizasMapa(ListaNodrizasMapa);
    ASSERT_EQ(CuentaHijos(ListaNodrizasPantalla), 1);
    EXPECT_EQ(dentro->x, 100);
    EXPECT_EQ(dentro->y, 300);
    EXPECT_EQ(dentro->Padre, ListaNodrizasPantalla);
    EXPECT_EQ(CuentaHijos(dentro), 1);
    EXPECT_EQ(ListaNodrizasMapa->PrimerHijo, lejos);
    EXPECT_EQ(ListaNodrizasMapa->UltimoHijo, lejos);
    // The edges are strict: 80 rows high, it enters once map y > PosMapaTotal - 80.
    PosMapaTotal = -20;
    GestionaNodrizasMapa(ListaNodrizasMapa);
    EXPECT_EQ(CuentaHijos(ListaNodrizasMapa), 1);
    PosMapaTotal = -21;
    GestionaNodrizasMapa(ListaNodrizasMapa);
    EXPECT_EQ(CuentaHijos(ListaNodrizasMapa), 0);
    EXPECT_EQ(lejos->y, -100 + 21);
}

TEST_F(PintaNodrizaTest, EnergyBarShowsAnIconPerHundredStarted) {
    StructMenus.VidaNodriza = mundo::BloqueSolido(10, 8, 77);
    auto iconos = [] {
        int n = 0;
        for (int x = 0; x < XMAX; x++)
            if (mundo::Pixel(x, 1) == 77 && (x == 0 || mundo::Pixel(x - 1, 1) != 77)) n++;
        return n;
    };
    struct Caso {
        int16_t vida;
        int iconos;
    } casos[] = {{250, 3}, {99, 1}, {100, 2}, {1, 1}, {0, 0}, {-5, 0}};
    for (const Caso &c : casos) {
        std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
        PintaVidaNodriza(c.vida);
        EXPECT_EQ(iconos(), c.iconos) << c.vida;
    }
    std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
    PintaVidaNodriza(150);
    EXPECT_EQ(mundo::Pixel(XMAX / 2 - 100, 1), 77);
    EXPECT_EQ(mundo::Pixel(XMAX / 2 - 100 + 15, 1), 77);
    EXPECT_EQ(mundo::Pixel(XMAX / 2 - 100 + 10, 1), 0);
}

// The bar keeps the icon's width + 5 between icons whenever the full bar ends
// on screen; a body too strong for that fills the span to the screen's edge,
// and its bar shortens in proportion from the first hundred lost.
TEST_F(PintaNodrizaTest, EnergyBarKeepsItsSpacingAndSqueezesOnlyWhatWouldNotFit) {
    StructMenus.VidaNodriza = mundo::BloqueSolido(16, 8, 77);
    auto fin = [] { // one past the bar's last coloured column
        int f = 0;
        for (int x = 0; x < XMAX; x++)
            if (mundo::Pixel(x, 1) == 77) f = x + 1;
        return f;
    };
    const int x0 = XMAX / 2 - 100, x1 = XMAX;
    struct Caso {
        int16_t vida;
        int32_t llena;
        int fin;
    } casos[] = {
        {10000, 10000, x1}, // full: exactly up to the edge
        {5000, 10000, x0 + 16 + 50 * (x1 - x0 - 16) / 100},
        {150, 10000, x0 + 16 + 1 * (x1 - x0 - 16) / 100},
        {1500, 1500, x0 + 15 * 21 + 16}, // ends at 551: the Part's spacing
        {1900, 1900, x0 + 19 * 21 + 16}, // ends at 635, still inside
        {800, 0, x0 + 8 * 21 + 16},      // no full life given: as before
    };
    int antes = XMAX + 1;
    for (const Caso &c : casos) {
        std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
        PintaVidaNodriza(c.vida, c.llena);
        EXPECT_EQ(mundo::Pixel(x0, 1), 77) << c.vida;
        EXPECT_EQ(fin(), c.fin) << c.vida << " of " << c.llena;
        EXPECT_LE(fin(), x1) << c.vida;
        if (c.llena == 10000) {
            EXPECT_LT(fin(), antes) << "the bar shrinks as life goes";
            antes = fin();
        }
    }
    // In 320x200 the full bar stops short of player 2's score at column 200.
    mundo::PreparaModo(MODO_320x200);
    std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
    PintaVidaNodriza(10000, 10000);
    EXPECT_EQ(mundo::Pixel(110, 1), 77);
    EXPECT_EQ(fin(), 196);
    std::memset(abuf, 0, size_t(XMAX) * size_t(YMAX));
    PintaVidaNodriza(300, 300); // ends at 110 + 3 * 21 + 16 = 189: as drawn by the rule
    EXPECT_EQ(fin(), 189);
}

} // namespace
