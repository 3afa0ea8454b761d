// A stage played headless: enemies come in with the scroll, the ship enters and
// fires, an enemy dies with explosions and points, its item pays money, and the
// saved frame shows sprites, shadows and translucent shots in place.
#include <gtest/gtest.h>

#include <string>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "game/support/stage_harness.h"
#include "graph/graph.h"
#include "platform/testing.h"

namespace {

TEST(Harness, AShotDownWaveGivesPointsAndMoney) {
    // Player 1 enters at x = 160 (48 wide, centre 184). NAVE (32x32) rests on the
    // ground at x 168, coming in at the top on frame 15; TORRE comes later aside;
    // a second NAVE zigzags near the top.
    harness::PreparaDatos({{168, 900, "NAVE", "QUIETO"},
                           {440, 700, "TORRE", "QUIETO"},
                           {520, 950, "NAVE", "ZIGZAG"}});
    harness::CargaFase();
    EXPECT_EQ(PosMapaTotal, 960);
    EXPECT_EQ(Player1.x, 160);
    ASSERT_NE(Player1.Armas[ARMA_UP].Tipo, nullptr);

    // The resting NAVE comes alive once a row of it is in view: map y 900 with
    // PosMapaTotal below 932, i.e. on the 16th frame, at y = 900 - 930.
    auto busca = []() -> Enemigo * {
        for (Enemigo *e = ListaEnemigos; e; e = e->next)
            if (e->x == 168) return e;
        return nullptr;
    };
    harness::Frames(15);
    EXPECT_EQ(busca(), nullptr);
    ASSERT_NE(ListaEnemigos, nullptr); // the zigzag one was in view from the start
    harness::Frame();
    Enemigo *blanco = busca();
    ASSERT_NE(blanco, nullptr);
    EXPECT_EQ(blanco->y, -30 + 2); // created at -30, then rested on the scrolling ground

    // Fire held from the start; the controls act once the entry is over.
    harness::Tecla(harness::TECLA_FUEGO, true);
    while (harness::Estado.entrando[0]) {
        EXPECT_EQ(ListaDisparos, nullptr);
        harness::Frame();
        ASSERT_LT(harness::NumFrame, 100);
    }
    EXPECT_EQ(Player1.y, 240);
    harness::Frames(6);
    EXPECT_NE(ListaDisparos, nullptr); // shots in flight
    EXPECT_NE(ListaDisparosEnemigos, nullptr);
    EXPECT_TRUE(harness::GuardaFrame(ZOLTAM_BINARY_DIR "/harness_disparos.png"));

    int frames = 0;
    while (busca() == blanco) {
        harness::Frame();
        ASSERT_LT(++frames, 100);
    }
    EXPECT_EQ(Player1.Muertos, 1);
    EXPECT_EQ(Player1.Puntuacion, 100);
    EXPECT_GE(Player1.Acertados, 4); // life 20, damage 5
    EXPECT_NE(ListaCosas, nullptr);  // explosions
    ASSERT_NE(ListaItems, nullptr);
    harness::GuardaFrame(ZOLTAM_BINARY_DIR "/harness_explosion.png");

    // The item drifts down with the ground onto the ship: money.
    harness::Tecla(harness::TECLA_FUEGO, false);
    frames = 0;
    while (ListaItems) {
        harness::Frame();
        ASSERT_LT(++frames, 200);
    }
    EXPECT_EQ(Player1.Dinero, 505);
    EXPECT_EQ(Player1.Energia, 100); // still protected since the stage start
    harness::LiberaFase();
    EXPECT_EQ(ListaEnemigos, nullptr);
    EXPECT_EQ(ListaDisparos, nullptr);
}

} // namespace

namespace {

TEST(Harness, InMode13EverythingLoadsAtHalfSize) {
    harness::PreparaDatos({{168, 900, "NAVE", "QUIETO"}, {-30, 300, "TORRE", "QUIETO"}});
    harness::CargaFase(0x13);
    EXPECT_EQ(XMAX, 320);
    EXPECT_EQ(get_x(FIND_TIPO_ENEMIGO("NAVE")->SprNormal[0]), 16);
    EXPECT_EQ(FIND_TIPO_ENEMIGO("NAVE")->Velocidad, 1);
    EXPECT_EQ(FIND_TIPO_DISPARO("METRALLETA_UP")->Velocidad, 5);
    // Background 320 x 480: PosMapaTotal 2 * (480 - 200).
    EXPECT_EQ(PosMapaTotal, 560);
    std::vector<std::pair<int16_t, int16_t>> colocaciones;
    for (EnemigoMapa *m = ListaEnemigosMapa; m; m = m->next)
        colocaciones.push_back({m->x, m->MapaY});
    EXPECT_EQ(colocaciones, (std::vector<std::pair<int16_t, int16_t>>{{-15, 150}, {84, 450}}));
    harness::Tecla(harness::TECLA_FUEGO, true);
    harness::Frames(150);
    EXPECT_GT(Player1.Muertos, 0);
    EXPECT_TRUE(harness::GuardaFrame(ZOLTAM_BINARY_DIR "/harness_13h.png"));
    harness::LiberaFase();
}

} // namespace
