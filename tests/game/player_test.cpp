// Ships: initialisation in both modes, weapons kept by name across stages,
// damage and the phases after a lost life, smoke, satellites, collisions with
// enemies, the stage entry and exit and the statistics with their earnings.
#include "player_fixture.h"

#include <cmath>

#include "graph/font.h"
#include "graph/transpa.h"

using namespace fixture;

namespace {

class Players : public Mundo {
  protected:
    // Sets up the up weapon and one special kind for each name in NOMBRES_ESPECIAL, as a stage's
    // scripts would.
    void CargaTiposFase() {
        TipoDisparoDe("METRALLETA_UP", DIR_UP);
        for (const char *n : NOMBRES_ESPECIAL) TipoDSpecialDe(n);
    }
    void LiberaTiposFase() {
        LiberaTiposDisparo();
        LiberaTiposDSpecial();
        LiberaTiposCosa();
    }
    // One enemy kind per collision flag, made on first use and shared by every enemy with that
    // flag; the flag must be 0 or 1, since it indexes this array.
    TipoEnemigo *tiposEnemigo[2] = {nullptr, nullptr}; // by Colision flag
    Enemigo *NuevoEnemigo(int16_t x, int16_t y, uint8_t colision, int16_t vida = 100) {
        TipoEnemigo *&t = tiposEnemigo[colision];
        if (!t) {
            t = static_cast<TipoEnemigo *>(emalloc(sizeof(TipoEnemigo)));
            std::memset(t, 0, sizeof(TipoEnemigo));
            t->NumSprNormal = 1;
            t->SprNormal[0] = Bloque(20, 20);
            t->Colision = colision;
        }
        Enemigo *e = static_cast<Enemigo *>(emalloc(sizeof(Enemigo)));
        std::memset(e, 0, sizeof(Enemigo));
        e->x = x;
        e->y = y;
        e->Tipo = t;
        e->Vida = vida;
        list_insert(&ListaEnemigos, e);
        return e;
    }
    // Enemies are deleted before their kinds and sprites are freed.
    void TearDown() override {
        while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
        for (TipoEnemigo *t : tiposEnemigo) {
            if (!t) continue;
            freeblock(t->SprNormal[0]);
            efree(t);
        }
        Mundo::TearDown();
    }
    // Counts things by kind name, so kinds made by TipoCosaDe can be told apart.
    int CuentaCosas(const char *tipo) {
        int n = 0;
        for (Cosa *c = ListaCosas; c; c = c->next) n += std::strcmp(c->Tipo->name, tipo) == 0;
        return n;
    }
};

// Both modes share one scratch directory, because Directorio creates it only once. The 15th
// picture is 30 + 2 * 15 = 60 wide and is expected halved to 30 in 320x200, while speed goes from
// 8 to 4.
TEST_F(Players, FullInitialisationInBothModes) {
    for (int16_t modo : {MODO_640x480, MODO_320x200}) {
        Prepara(modo);
        auto dir = Directorio();
        for (int n : {1, 2}) {
            std::filesystem::create_directories(dir / ("PLAYER" + std::to_string(n)));
            for (int i = 1; i <= 15; i++) {
                char nombre[32];
                std::snprintf(nombre, sizeof nombre, "PLAYER%d/hero%02d.pcx", n, i);
                EscribePcx(dir / nombre, 30 + 2 * i, 40, uint8_t(i));
            }
        }
        // After player 1 alone is set up, player 2 is expected out of the game with no lives and
        // parked at (1000, 1000).
        InitPlayer1(0);
        EXPECT_EQ(Player2.Vidas, 0);
        EXPECT_EQ(Player2.x, 1000);
        EXPECT_EQ(Player2.y, 1000);
        InitPlayer2(0);
        for (Player *p : {&Player1, &Player2}) {
            EXPECT_EQ(p->NumSpr, 15);
            ASSERT_NE(p->Spr[14], nullptr);
            EXPECT_EQ(get_x(p->Spr[14]), modo == MODO_320x200 ? 30 : 60);
            EXPECT_EQ(p->Velocidad, modo == MODO_320x200 ? 4 : 8);
            EXPECT_EQ(p->Frame, 8);
            EXPECT_EQ(p->y, YMAX);
            EXPECT_EQ(p->Vidas, 3);
            EXPECT_EQ(p->Energia, 100);
            EXPECT_EQ(p->Dinero, 500);
            EXPECT_EQ(p->Proteccion, 1);
            EXPECT_STREQ(p->Armas[ARMA_UP].NombreTipo, "METRALLETA_UP");
            EXPECT_EQ(p->Armas[ARMA_UP].Nivel, 1);
            EXPECT_EQ(p->Armas[ARMA_UP].Tipo, nullptr); // no type list yet
            EXPECT_STREQ(p->NombresEspecial[4], "BOMBA_ATOMICA");
            EXPECT_EQ(p->Municion[0], 3);
            EXPECT_EQ(p->Municion[1], 3);
            EXPECT_EQ(p->Municion[2], 0);
        }
        EXPECT_EQ(Player1.x, XMAX / 4);
        EXPECT_EQ(Player2.x, XMAX / 4 + XMAX / 2);
        EXPECT_EQ(Player2.Spr[0] == Player1.Spr[0], false);
        LiberaPlayerEntero(&Player1);
        LiberaPlayerEntero(&Player2);
    }
}

TEST_F(Players, WeaponsSurviveStagesByNameAndStageStartResetsTheRest) {
    PreparaPlayer(&Player1, 10, 10);
    std::snprintf(Player1.Armas[ARMA_UP].NombreTipo, 100, "METRALLETA_UP");
    for (int k = 0; k < NUM_ESPECIALES; k++)
        std::snprintf(Player1.NombresEspecial[k], 100, "%s", NOMBRES_ESPECIAL[k]);
    CargaTiposFase();
    TipoDisparoDe("LASER_DER", DIR_RIGHT, 4, 6, 0, 2);
    TipoDisparoDe("SATELITE", DIR_CIRCULAR);
    InitPlayer1(1);
    EXPECT_EQ(Player1.Armas[ARMA_UP].Tipo, FIND_TIPO_DISPARO("METRALLETA_UP"));
    EXPECT_EQ(Player1.TiposEspecial[5], FIND_TIPO_DSPECIAL("LASER_ID4"));
    // Item kinds named like shot kinds: picking them up gives the right-hand weapon and a
    // satellite.
    GestionPillaItem(Nuevo(&ListaTiposItem, "LASER_DER"), &Player1);
    GestionPillaItem(Nuevo(&ListaTiposItem, "SATELITE"), &Player1);
    Player1.Armas[ARMA_RIGHT].Retardo = 4;
    Player1.Muertos = 3;
    Player1.Lanzados = 9;
    Player1.Dinero = 777;
    Player1.Vidas = 2;
    Player1.Proteccion = 0;
    Player1.Explotando = 1;

    // LiberaPlayer drops every kind pointer but keeps the names, which the next stage's
    // InitPlayer1 looks up again.
    LiberaPlayer(&Player1);
    EXPECT_EQ(Player1.Armas[ARMA_UP].Tipo, nullptr);
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Tipo, nullptr);
    EXPECT_EQ(Player1.ListaSatelites->Tipo, nullptr);
    EXPECT_EQ(Player1.TiposEspecial[0], nullptr);
    EXPECT_STREQ(Player1.Armas[ARMA_RIGHT].NombreTipo, "LASER_DER");
    LiberaTiposFase();
    LiberaTiposItem();

    // The next stage's scripts: the same names, new records.
    TipoDisparoDe("SATELITE", DIR_CIRCULAR);
    TipoDisparoDe("LASER_DER", DIR_RIGHT);
    CargaTiposFase();
    InitPlayer1(1);
    EXPECT_EQ(Player1.Armas[ARMA_UP].Tipo, FIND_TIPO_DISPARO("METRALLETA_UP"));
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Tipo, FIND_TIPO_DISPARO("LASER_DER"));
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Nivel, 2);
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Retardo, 0);
    EXPECT_EQ(Player1.Armas[ARMA_DOWN].Tipo, nullptr);
    EXPECT_EQ(Player1.ListaSatelites->Tipo, FIND_TIPO_DISPARO("SATELITE"));
    for (int k = 0; k < NUM_ESPECIALES; k++)
        EXPECT_EQ(Player1.TiposEspecial[k], FIND_TIPO_DSPECIAL(NOMBRES_ESPECIAL[k]));
    EXPECT_EQ(Player1.Muertos, 0);
    EXPECT_EQ(Player1.Lanzados, 0);
    EXPECT_EQ(Player1.Dinero, 777);
    EXPECT_EQ(Player1.Vidas, 2);
    EXPECT_EQ(Player1.Proteccion, 1);
    EXPECT_EQ(Player1.Explotando, 0);
    EXPECT_EQ(Player1.x, XMAX / 4);
    EXPECT_EQ(Player1.y, YMAX);

    // A carried name the next stage lacks is a data error naming it.
    TrapFatal trap;
    struct Caso {
        const char *falta, *fichero;
    } casos[] = {{"LASER_DER", "Disparos.scr"},
                 {"SATELITE", "Disparos.scr"},
                 {"BOMBA_ATOMICA", "DSpecial.scr"}};
    for (const Caso &c : casos) {
        LiberaPlayer(&Player1);
        LiberaTiposFase();
        TipoDisparoDe("SATELITE", DIR_CIRCULAR);
        TipoDisparoDe("LASER_DER", DIR_RIGHT);
        CargaTiposFase();
        // Renaming the kind removes the carried name from the list without freeing anything.
        if (TipoDisparo *t = FIND_TIPO_DISPARO(c.falta)) std::strcpy(t->name, "OTRO");
        if (TipoDSpecial *t = FIND_TIPO_DSPECIAL(c.falta)) std::strcpy(t->name, "OTRO");
        try {
            InitPlayer1(1);
            // Reached only if InitPlayer1 did not fail on the missing name.
            ADD_FAILURE() << c.falta;
        } catch (const FatalError &e) {
            std::string m = e.what();
            EXPECT_NE(m.find(c.falta), std::string::npos) << m;
            EXPECT_NE(m.find(c.fichero), std::string::npos) << m;
        }
    }
}

TEST_F(Players, DamageLosesLivesAndEndsTheGame) {
    // Columns: energy, damage, lives, other ship's lives, protection, exploding, invulnerable and
    // level, then the expected energy, lives, level, parked and game-over. Row 2: 10 - 10 reaches
    // 0, a life goes, energy refills to 100 and the level drops from 3 to 2. Row 4: the last life
    // goes while the other ship plays, so the ship parks with no game over. Row 5: neither has
    // lives, so the game ends. Rows 6-8: each guard flag alone blocks the damage.
    struct Caso {
        int16_t energia, cantidad, vidas, otras_vidas;
        uint8_t proteccion, explotando, invulnerable;
        int32_t nivel;
        int16_t energia_fin, vidas_fin;
        int32_t nivel_fin;
        bool aparcado;
        uint8_t game_over;
    } casos[] = {
        {50, 10, 3, 3, 0, 0, 0, 3, 40, 3, 3, false, 0},
        {10, 10, 3, 3, 0, 0, 0, 3, 100, 2, 2, false, 0},
        {5, 40, 2, 3, 0, 0, 0, 1, 100, 1, 1, false, 0},
        {10, 10, 1, 3, 0, 0, 0, 2, 100, 0, 1, true, 0},
        {10, 10, 1, 0, 0, 0, 0, 1, 100, 0, 1, true, 1},
        {10, 10, 1, 0, 1, 0, 0, 2, 10, 1, 2, false, 0},
        {10, 10, 1, 0, 0, 1, 0, 2, 10, 1, 2, false, 0},
        {10, 10, 1, 0, 0, 0, 1, 2, 10, 1, 2, false, 0},
    };
    for (const Caso &c : casos) {
        PreparaPlayer(&Player1, 50, 60);
        Player1.Energia = c.energia;
        Player1.Vidas = c.vidas;
        Player1.Proteccion = c.proteccion;
        Player1.Explotando = c.explotando;
        Player1.Armas[ARMA_UP].Nivel = c.nivel;
        Player2.Vidas = c.otras_vidas;
        INVULNERABLE = c.invulnerable;
        GameOver = 0;
        QuitaEnergiaPlayer(&Player1, c.cantidad);
        SCOPED_TRACE(&c - casos);
        EXPECT_EQ(Player1.Energia, c.energia_fin);
        EXPECT_EQ(Player1.Vidas, c.vidas_fin);
        EXPECT_EQ(Player1.Armas[ARMA_UP].Nivel, c.nivel_fin);
        EXPECT_EQ(Player1.x == 1000 && Player1.y == 1000, c.aparcado);
        EXPECT_EQ(GameOver, c.game_over);
        if (c.vidas_fin != c.vidas) {
            EXPECT_EQ(Player1.Explotando, 1);
            EXPECT_EQ(Player1.Proteccion, 1);
        }
        LiberaPlayerEntero(&Player1);
    }
}

// After losing a life, each frame first tries 1 point of damage and stops at the first frame it
// lands. The test expects 207 blocked frames, 6 exploding (one explosion each) then 201 protected.
// (116, 120) is the centre of a 32x40 ship at (100, 100).
TEST_F(Players, LostLifeExplodesSixFramesThenIsProtected201) {
    TipoCosaDe("EXPLOSION_MEDIANA", 0, 50, 1);
    PreparaPlayer(&Player1, 100, 100);
    Player1.Energia = 5;
    QuitaEnergiaPlayer(&Player1, 10);
    // Shots and enemies hit before the ship's own frame, as in the main loop.
    int immune = 0;
    for (int f = 1; f <= 300; f++) {
        int16_t antes = Player1.Energia;
        QuitaEnergiaPlayer(&Player1, 1);
        if (Player1.Energia != antes) break;
        immune++;
        GestionPlayer(&Player1);
        if (f <= 6) {
            EXPECT_EQ(CuentaCosas("EXPLOSION_MEDIANA"), f);
            EXPECT_EQ(abuf[120 * XMAX + 116], 0) << "ship not drawn while exploding";
        }
    }
    EXPECT_EQ(immune, 207);
    EXPECT_EQ(Player1.Vidas, 2);
    EXPECT_EQ(CuentaCosas("EXPLOSION_MEDIANA"), 6);
}

// Normal play draws colour 20, protection draws it through the transparency table (set to 99
// here), and an exploding ship draws nothing. The shadow is 16x20, offset by the ship's width of
// 32: (100 + 32, 100 + 32) to (148, 152). _Sombra maps black to 7.
TEST_F(Players, ShipDrawnByPhaseWithItsShadowAWidthAway) {
    TipoCosaDe("EXPLOSION_MEDIANA", 0, 0, 0);
    _ValTransp[20][0] = 99; // ship colour 20 seen through over black
    _Sombra[0] = 7;
    struct Caso {
        uint8_t proteccion, explotando, centro;
    } casos[] = {{0, 0, 20}, {1, 0, 99}, {0, 1, 0}, {1, 1, 0}};
    for (const Caso &c : casos) {
        std::memset(abuf, 0, size_t(XMAX) * YMAX);
        PreparaPlayer(&Player1, 100, 100); // 32 x 40
        Player1.Proteccion = c.proteccion;
        Player1.Explotando = c.explotando;
        GestionPlayer(&Player1);
        SCOPED_TRACE(&c - casos);
        EXPECT_EQ(abuf[120 * XMAX + 116], c.centro);
        // Half-size shadow from (132, 132) to (148, 152).
        EXPECT_EQ(abuf[140 * XMAX + 140], 7);
        EXPECT_EQ(abuf[153 * XMAX + 140], 0);
    }
    _ValTransp[20][0] = 0;
    _Sombra[0] = 0;
}

// No smoke at energy 50. At 49 a puff appears every third frame, at the ship's centre (116, 120).
TEST_F(Players, LowEnergySmokesEveryThirdFrame) {
    TipoCosaDe("HUMO", 0, 50, 1);
    PreparaPlayer(&Player1, 100, 100);
    Player1.Energia = 50;
    for (int f = 0; f < 6; f++) GestionPlayer(&Player1);
    EXPECT_EQ(CuentaCosas("HUMO"), 0);
    Player1.Energia = 49;
    std::vector<int> puffs;
    for (int f = 1; f <= 9; f++) {
        int antes = CuentaCosas("HUMO");
        GestionPlayer(&Player1);
        if (CuentaCosas("HUMO") != antes) puffs.push_back(f);
    }
    EXPECT_EQ(puffs, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(ListaCosas->x, 100 + 16);
    EXPECT_EQ(ListaCosas->y, 100 + 20);
}

TEST_F(Players, SatellitesOrbitAndHitEnemiesWithoutBeingUsedUp) {
    // Sine and cosine tables in whole degrees, scaled by 256, as the position checks below expect.
    for (int16_t a = 0; a < 360; a++) {
        isin[a] = static_cast<int16_t>(std::lround(std::sin(a * M_PI / 180) * 256));
        icos[a] = static_cast<int16_t>(std::lround(std::cos(a * M_PI / 180) * 256));
    }
    PreparaPlayer(&Player1, 200, 200); // 32 x 40
    Player1.Proteccion = 1;
    TipoDisparo *t = TipoDisparoDe("SATELITE", DIR_CIRCULAR, 8, 8, 0, 1, 7);
    t->TipoExplosion = TipoCosaDe("EXPLO_SAT", 0, 5, 1);
    t->Daño = 4;
    CreaDisparoEspecialPlayer(&Player1, t);
    Satelite *s = Player1.ListaSatelites;
    std::vector<int> angulos;
    for (int f = 0; f < 53; f++) {
        angulos.push_back(s->Angulo);
        GestionPlayer(&Player1);
        if (f == 0) {
            // Angle 0: right of the ship by its width.
            EXPECT_EQ(s->x, 200 + 16 - 4 + 32);
            EXPECT_EQ(s->y, 200 + 20 - 4 - 1);
        }
        if (angulos.back() == 91) {
            EXPECT_EQ(s->x, 200 + 16 - 4 + ((icos[91] * 32 - isin[91]) >> 8));
            EXPECT_EQ(s->y, 200 + 20 - 4 - ((isin[91] * 40 + icos[91]) >> 8));
        }
    }
    // Speed 7 steps the angle by 7 a frame: 51 * 7 = 357, and the next step is expected to give 0,
    // not 4.
    EXPECT_EQ(angulos[51], 357);
    EXPECT_EQ(angulos[52], 0);
    EXPECT_EQ(s->Frame, 53 % 2);

    // A kind that orbits backwards stays within the tables.
    t->Velocidad = -7;
    for (int f = 0; f < 60; f++) {
        GestionPlayer(&Player1);
        ASSERT_GE(s->Angulo, 0);
        ASSERT_LT(s->Angulo, 360);
    }
    // After 53 frames the angle is 7. Sixty steps of -7 give ((7 - 420) % 360 + 360) % 360 = 307,
    // inside the tables.
    EXPECT_EQ(s->Angulo, ((7 - 60 * 7) % 360 + 360) % 360); // started at 7

    // A satellite over an enemy that flies at the ships' height hurts it every frame.
    Enemigo *bajo = NuevoEnemigo(s->x, s->y, 0);
    // Only the enemy with collision flag 1 is hurt: two calls take 2 * 4 = 8 from its 100. The
    // satellite stays, and the ship's energy is untouched.
    Enemigo *e = NuevoEnemigo(static_cast<int16_t>(s->x - 4), static_cast<int16_t>(s->y - 4), 1);
    CalculaColisionPlayerSpecialWithEnemigos(s, 1);
    CalculaColisionPlayerSpecialWithEnemigos(s, 1);
    EXPECT_EQ(e->Vida, 92);
    EXPECT_EQ(bajo->Vida, 100);
    EXPECT_EQ(CuentaCosas("EXPLO_SAT"), 2);
    EXPECT_EQ(Cuenta(Player1.ListaSatelites), 1);
    EXPECT_EQ(Player1.Energia, 100);
}

TEST_F(Players, RammingAnEnemyHurtsBothEveryFrameOfOverlap) {
    TipoCosaDe("EXPLOSION_PEQUE", 0, 5, 1);
    // The ship's hit box is inset from its 32x40 sprite. An enemy 20 wide at x = 86 reaches 106
    // and overlaps it. One starting exactly at 127 is not hit, so the edge test is strict.
    PreparaPlayer(&Player1, 100, 100);         // box (105, 105) - (127, 135)
    Enemigo *lejos = NuevoEnemigo(86, 100, 1); // right edge 106: inside
    Enemigo *suelo = NuevoEnemigo(110, 110, 0);
    Enemigo *borde = NuevoEnemigo(127, 110, 1); // starts on the box's right edge
    CalculaColisionPlayerWithEnemigos(&Player1);
    CalculaColisionPlayerWithEnemigos(&Player1);
    EXPECT_EQ(lejos->Vida, 80);
    EXPECT_EQ(suelo->Vida, 100);
    EXPECT_EQ(borde->Vida, 100);
    // Each frame of overlap costs both sides 10, so two calls give 80 each and two small
    // explosions.
    EXPECT_EQ(Player1.Energia, 80);
    EXPECT_EQ(CuentaCosas("EXPLOSION_PEQUE"), 2);
    // An enemy destroyed by the ram credits the ship's player.
    lejos->Vida = 5;
    CalculaColisionPlayerWithEnemigos(&Player1);
    EXPECT_EQ(Player1.Muertos, 1);
    EXPECT_EQ(Cuenta(ListaEnemigos), 2);
}

TEST_F(Players, EntryFliesToMidScreenThenWaitsForTheFade) {
    PreparaPlayer(&Player1, 160, 480);
    Player1.Proteccion = 1;
    int unos = 0;
    int frame_mitad = 0;
    // From y = 480 the ship reaches mid-screen (240) at frame 30, at 8 a frame. It then waits
    // until frame 65, returning nonzero for 64 frames, and leaves ContadorEntrada at 0.
    for (int f = 1; f <= 100; f++) {
        uint8_t r = GestionPlayerSalida(&Player1);
        if (Player1.y == 240 && !frame_mitad) frame_mitad = f;
        if (!r) {
            EXPECT_EQ(f, 65);
            break;
        }
        unos++;
    }
    EXPECT_EQ(unos, 64);
    EXPECT_EQ(frame_mitad, 30);
    EXPECT_EQ(ContadorEntrada, 0);

    // Two players entering together share the counter: it runs twice as fast
    // until player 1 is in, then starts again from 0 for player 2.
    PreparaPlayer(&Player2, 480, 240);
    Player1.y = 240;
    uint8_t entrando1 = 1, entrando2 = 1;
    int fin1 = 0, fin2 = 0;
    for (int f = 1; f <= 200 && (entrando1 || entrando2); f++) {
        if (entrando1 && !(entrando1 = GestionPlayerSalida(&Player1))) fin1 = f;
        if (entrando2 && !(entrando2 = GestionPlayerSalida(&Player2))) fin2 = f;
    }
    // Player 1, already at mid-screen, finishes at frame 33; player 2 takes another 64 frames,
    // ending at 97.
    EXPECT_EQ(fin1, 33);
    EXPECT_EQ(fin2, 97);
}

TEST_F(Players, ExitFliesOffThenStatisticsPayOnceOnEsc) {
    StructMenus.Congratulations = Bloque(100, 20, 60);
    PreparaPlayer(&Player1, 100, 100); // 40 high
    PreparaPlayer(&Player2, 300, 100);
    Player1.Dinero = Player2.Dinero = 1000;
    Player1.Muertos = 3;
    Player1.Acertados = 5;
    Player1.SAcertados = 2;
    Player2.Muertos = 1;
    RASTREO[1] = 1; // Esc held throughout
    int volando = 0;
    // Flying from y = 100 to -140 at 8 a frame takes 30 frames; the congratulations appear only
    // after the flight.
    while (!GestionPlayerFinal(&Player1)) {
        volando++;
        ASSERT_LT(volando, 100);
        EXPECT_EQ(abuf[5 * XMAX + 320], volando > 30 ? 60 : 0);
    }
    EXPECT_EQ(Player1.y, -140);
    EXPECT_EQ(volando, 30);
    EXPECT_EQ(abuf[5 * XMAX + 320], 60); // congratulations drawn
    // The earnings fit 10 per kill plus 1 per hit and per special hit: 3 * 10 + 5 + 2 = 37, and
    // player 2 earns 10 for one kill.
    EXPECT_EQ(Player1.DineroFase, 37);
    EXPECT_EQ(Player1.Dinero, 1037);
    // Player 2 still flying while Esc stays down: player 1 is not paid again.
    for (int f = 0; f < 10; f++) {
        GestionPlayerFinal(&Player1);
        GestionPlayerFinal(&Player2);
    }
    EXPECT_EQ(Player1.Dinero, 1037);
    while (!GestionPlayerFinal(&Player2)) GestionPlayerFinal(&Player1);
    EXPECT_EQ(Player2.Dinero, 1010);
    EXPECT_EQ(Player1.Dinero, 1037);
    freeblock(StructMenus.Congratulations);
    StructMenus.Congratulations = nullptr;
}

// Looks for the statistics text by its colour. Player 1's block must sit in the eight lines above
// mid-screen, and player 2's in the nine lines starting one line below it. Each line is TextHeight
// + 2 tall.
TEST_F(Players, StatisticsBlockPlacesAndEarnings) {
    PreparaPlayer(&Player1, 0, 0);
    PreparaPlayer(&Player2, 0, 0);
    Player2.Muertos = 2;
    Player2.Acertados = 1;
    int32_t L = TextHeight + 2;
    auto filas = [&](int *primera, int *ultima) {
        *primera = -1;
        *ultima = -1;
        for (int y = 0; y < YMAX; y++)
            for (int x = 0; x < XMAX; x++)
                if (abuf[y * XMAX + x] == 141) {
                    if (*primera < 0) *primera = y;
                    *ultima = y;
                }
    };
    int a, b;
    PintaStatics(&Player1);
    filas(&a, &b);
    EXPECT_GE(a, YMAX / 2 - 8 * L);
    EXPECT_LT(b, YMAX / 2);
    EXPECT_GE(b, YMAX / 2 - L - 2);
    EXPECT_EQ(Player1.DineroFase, 0);

    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    PintaStatics(&Player2);
    filas(&a, &b);
    EXPECT_GE(a, YMAX / 2 + L);
    EXPECT_LT(b, YMAX / 2 + 9 * L);
    // Two kills and one hit earn 2 * 10 + 1 = 21.
    EXPECT_EQ(Player2.DineroFase, 21);

    // Out of the game: nothing drawn, nothing earned.
    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    // With no lives the ship is out of the game: nothing is drawn and nothing is earned.
    Player2.Vidas = 0;
    Player2.DineroFase = 0;
    PintaStatics(&Player2);
    filas(&a, &b);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(Player2.DineroFase, 0);
}

} // namespace
