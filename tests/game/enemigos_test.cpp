// Enemies: the script, placements coming alive at the view's edge, one frame
// of an enemy (shadow, sprite, animation, firing, movement), death and credit,
// target choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/movement.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "support/fatal.h"
#include "support/salida_fatal.h"

namespace {

// Every test starts in 640x480 with fictitious sprites and the basic scripts loaded, player 1 at
// (300, 400), player 2 parked, and the map scrolled to 1000; TearDown frees the world so no list
// carries over to the next test.
class EnemyTest : public ::testing::Test {
  protected:
    // While this member lives, the fatal errors that rejected scripts raise come back as
    // FatalError, as the items test catches them, instead of ending the run.
    TrapFatal trap;
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        mundo::UsaSpritesFicticios();
        mundo::CargaScriptsBasicos();
        mundo::PreparaPlayer(&Player1, 300, 400);
        mundo::AparcaPlayer(&Player2);
        // With 480 rows in this mode the view covers map rows 1000 to 1479, which the placement
        // test counts on.
        PosMapaTotal = 1000;
    }
    void TearDown() override { mundo::LiberaMundo(); }
    // Counts the nodes of any singly linked list through next; a null head gives 0.
    template <class T> static int Cuenta(T *l) {
        int n = 0;
        for (; l; l = l->next) ++n;
        return n;
    }
};

TEST_F(EnemyTest, ReadsTheScript) {
    TipoEnemigo *n = FIND_TIPO_ENEMIGO("NAVE");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->NumSprNormal, 2);
    EXPECT_EQ(get_x(n->SprNormal[1]), 32);
    EXPECT_EQ(n->NumSprDisparo, 0);
    EXPECT_EQ(n->SprDisparo[0], nullptr);
    EXPECT_EQ(n->GeneraItem, 1);
    EXPECT_EQ(n->TipoItem, FIND_TIPO_ITEM("DINERIN"));
    EXPECT_EQ(n->TipoDisparo, FIND_TIPO_DISPARO("BALA"));
    EXPECT_EQ(n->TipoExplosion, FIND_TIPO_COSA("EXPLO"));
    EXPECT_EQ(n->Colision, 1);
    EXPECT_EQ(n->Puntuacion, 100);
    TipoEnemigo *t = FIND_TIPO_ENEMIGO("TORRE");
    EXPECT_EQ(t->TipoDisparo, nullptr); // "NONE"
    EXPECT_EQ(t->TipoItem, nullptr);
    EXPECT_EQ(t->NumSprDisparo, 1);
    // In 640x480 the speed comes out as written in the script.
    EXPECT_EQ(n->Velocidad, 3);

    const char *base = "[ MALO ]\nTimeRetardo: 0\nNumSprNormal: %d\nNameSpr: 8x8.pcx\n"
                       "NumSprDisparo: 0\nGeneraItem: %s\nVelocidad: 3\nVida: 1\n"
                       "RetardoDisparo: 0\nTipoDisparo: %s\nNumExplosiones: 1\n"
                       "TipoExplosion: %s\nColision: NO\nPuntuacion: 1\n";
    // Numbers the written files, so each variant lands in its own enemN.scr and none overwrites
    // the one being checked.
    int numero = 0;
    // Fills the MALO record with the sprite count and the item, shot and explosion names; the item
    // argument can carry an extra line, as in "YES\nTipoItem: ORO".
    auto script = [&](int n, const char *item, const char *disp, const char *exp) {
        char buf[600];
        snprintf(buf, sizeof buf, base, n, item, disp, exp);
        return mundo::EscribeFichero("enem" + std::to_string(++numero) + ".scr", buf);
    };
    // Read in 320x200, the speed 3 in the script comes out as 1, as NAVE does in the harness's
    // mode-13 test.
    mundo::PreparaModo(MODO_320x200);
    LeeTiposEnemigos(script(1, "NO", "NONE", "EXPLO").c_str());
    EXPECT_EQ(FIND_TIPO_ENEMIGO("MALO")->Velocidad, 1);

    // Each case differs from the accepted record in one field and must be rejected with the given
    // message; the third field is the unknown name where one is involved and null for the
    // sprite-count cases.
    CompruebaScriptsRechazados(
        {
            {script(1, "YES\nTipoItem: ORO", "NONE", "EXPLO"),
             "Error al asignar TipoItem ORO al enemigo MALO.", "ORO"},
            {script(1, "NO", "LASER", "EXPLO"), "Error al asignar TipoDisparo a un enemigo.",
             "LASER"},
            {script(1, "NO", "NONE", "BUM"), "Error al asignar TipoExplosion a un enemigo.", "BUM"},
            {script(0, "NO", "NONE", "EXPLO"), "NumSprNormal: 0 fuera de 1 a 50", nullptr},
            {script(51, "NO", "NONE", "EXPLO"), "NumSprNormal: 51 fuera de 0 a 50", nullptr},
        },
        "MALO", [](const std::string &f) { LeeTiposEnemigos(f.c_str()); });
}

TEST_F(EnemyTest, PlacementsEnterAtTheEdgeOfTheView) {
    TipoEnemigo *n = FIND_TIPO_ENEMIGO("NAVE"); // 32 rows
    TipoMovimiento *m = FIND_TIPO_MOVIMIENTO("ABAJO");
    // The view shows map rows 1000 .. 1479; a placement lives once any row shows.
    for (int16_t y : {968, 969, 1479, 1480}) CreaEnemigoMapa(50, y, n, m);
    // NAVE is 32 rows tall: the placement at 968 spans 968..999 and stays hidden, 969 reaches row
    // 1000, 1479 is the last visible row and 1480 lies below; so two come alive at y = MapaY -
    // 1000.
    GestionaEnemigosMapa();
    ASSERT_EQ(Cuenta(ListaEnemigos), 2);
    std::vector<int16_t> ys;
    for (Enemigo *e = ListaEnemigos; e; e = e->next) ys.push_back(e->y);
    EXPECT_EQ(ys, (std::vector<int16_t>{-31, 479})); // 969 then 1479, each at the front
    // Speed and life are taken from the NAVE kind, movement from the call.
    EXPECT_EQ(ListaEnemigos->Velocidad, 3);
    EXPECT_EQ(ListaEnemigos->Vida, 20);
    EXPECT_EQ(ListaEnemigos->Movimiento, m);
    // The two that came alive leave the placement list; 968 and 1480 wait there.
    EXPECT_EQ(Cuenta(ListaEnemigosMapa), 2);
    // One scroll step later the upper one comes in at y = -30.
    PosMapaTotal = 998;
    // The view is now 998..1477: 968 spans 968..999, so it comes in at 968 - 998 = -30, while 1480
    // still lies below.
    GestionaEnemigosMapa();
    EXPECT_EQ(Cuenta(ListaEnemigosMapa), 1);
    EXPECT_EQ(ListaEnemigos->y, -30);
    EXPECT_EQ(ListaEnemigosMapa->MapaY, 1480);
}

TEST_F(EnemyTest, OneFrameDrawsAnimatesFiresAndMoves) {
    TipoEnemigo *n = FIND_TIPO_ENEMIGO("NAVE"); // TimeRetardo 1, RetardoDisparo 9
    CreaEnemigo(100, 100, n, FIND_TIPO_MOVIMIENTO("ABAJO"));
    Enemigo *e = ListaEnemigos;
    std::vector<int16_t> frames;
    int primer_disparo = 0;
    // Ten frames; the first frame on which an enemy shot exists is recorded.
    for (int f = 1; f <= 10; ++f) {
        GestionaEnemigos();
        frames.push_back(e->Frame);
        if (!primer_disparo && ListaDisparosEnemigos) primer_disparo = f;
    }
    EXPECT_EQ(frames, (std::vector<int16_t>{0, 1, 1, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(primer_disparo, 10); // on its (RetardoDisparo + 1)-th frame
    // Fired from the bottom centre of the sprite, where the enemy stood.
    EXPECT_EQ(ListaDisparosEnemigos->x, 100 + 16);
    // Nine moves of 3 rows come before the shot on the tenth frame, plus the 32-row sprite height;
    // x adds half the 32-pixel width.
    EXPECT_EQ(ListaDisparosEnemigos->y, 100 + 9 * 3 + 32);
    // Ten moves of 3 rows: 100 + 30.
    EXPECT_EQ(e->y, 130);
    // Drawn before moving: sprite 0 (colour 80) at y 127.
    EXPECT_EQ(mundo::Pixel(101, 127), 80);

    // A kind without a shot never fires and its delay never moves.
    CreaEnemigo(400, 100, FIND_TIPO_ENEMIGO("TORRE"), FIND_TIPO_MOVIMIENTO("QUIETO"));
    // New enemies go to the front of the list, so this is the TORRE.
    Enemigo *t = ListaEnemigos;
    for (int f = 0; f < 5; ++f) GestionaEnemigos();
    EXPECT_EQ(t->RetardoDisparo, 0);
    EXPECT_EQ(t->Frame, 0); // one sprite: stays on 0
    // Five frames at 2 rows each: 100 + 10.
    EXPECT_EQ(t->y, 110);   // resting on the scrolling ground
}

TEST_F(EnemyTest, DiesWithExplosionsItemAndPoints) {
    Player1.Puntuacion = 0;
    CreaEnemigo(200, 150, FIND_TIPO_ENEMIGO("NAVE"), nullptr);
    Enemigo *e = ListaEnemigos;
    // Damage 19 of a life of 20 leaves 1 and keeps the enemy in the list; the last argument names
    // the killer.
    QuitaVidaEnemigo(e, 19, 1);
    EXPECT_EQ(ListaEnemigos, e);
    EXPECT_EQ(e->Vida, 1);
    QuitaVidaEnemigo(e, 1, 1); // life 0 is not alive
    EXPECT_EQ(ListaEnemigos, nullptr);
    EXPECT_EQ(Player1.Muertos, 1);
    EXPECT_EQ(Player1.Puntuacion, 100);
    // The kill spawns three explosions.
    EXPECT_EQ(Cuenta(ListaCosas), 3);
    // Each explosion's middle frame (20x20) centred inside the enemy's box.
    for (Cosa *c = ListaCosas; c; c = c->next) {
        EXPECT_GE(c->x + 10, 200);
        EXPECT_LT(c->x + 10, 232);
        EXPECT_GE(c->y + 10, 150);
        EXPECT_LT(c->y + 10, 182);
    }
    ASSERT_EQ(Cuenta(ListaItems), 1);
    // The dropped item sits at the enemy's top-left corner.
    EXPECT_EQ(ListaItems->x, 200);
    EXPECT_EQ(ListaItems->y, 150);
    // Killer 0 credits nobody.
    CreaEnemigo(200, 150, FIND_TIPO_ENEMIGO("TORRE"), nullptr);
    // A killer of 0 removes the TORRE but leaves player 1's count and score as they were.
    QuitaVidaEnemigo(ListaEnemigos, 100, 0);
    EXPECT_EQ(Player1.Muertos, 1);
    EXPECT_EQ(Player1.Puntuacion, 100);
}

// A TORRE starting at y 470 moving down leaves past the bottom within ten frames and is removed
// with no explosion or credit.
TEST_F(EnemyTest, LeavingTheScreenGivesNoPointsNorExplosions) {
    CreaEnemigo(100, 470, FIND_TIPO_ENEMIGO("TORRE"), FIND_TIPO_MOVIMIENTO("ABAJO"));
    for (int f = 0; f < 10 && ListaEnemigos; ++f) GestionaEnemigos();
    EXPECT_EQ(ListaEnemigos, nullptr);
    EXPECT_EQ(ListaCosas, nullptr);
    EXPECT_EQ(Player1.Puntuacion, 0);
}

// A player with 0 lives is out of the choice; on equal distance player 2 is chosen.
TEST_F(EnemyTest, PlayerMasCercano) {
    struct Caso {
        int16_t p1x, p1y, v1, p2x, p2y, v2;
        int esperado;
    };
    const Caso casos[] = {
        {100, 100, 3, 500, 500, 3, 1}, // nearer
        {100, 100, 3, 100, 100, 3, 2}, // tie: player 2
        {100, 100, 3, 500, 500, 0, 1}, // player 2 out
        {100, 100, 0, 500, 500, 3, 2}, // player 1 out
        {0, 0, 3, 1000, 1000, 0, 1},   // parked player 2 is never the target
    };
    for (const Caso &c : casos) {
        Player1.x = c.p1x, Player1.y = c.p1y, Player1.Vidas = c.v1;
        Player2.x = c.p2x, Player2.y = c.p2y, Player2.Vidas = c.v2;
        // The streamed x positions identify which case failed.
        EXPECT_EQ(PlayerMasCercano(120, 120), c.esperado == 1 ? &Player1 : &Player2)
            << c.p1x << " " << c.p2x;
    }
}

} // namespace
