// Movement patterns: the step interpreter's turns, exits, the Wait quirk, the
// entry push, the homing switch, and the script's own errors.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "game/movement.h"
#include "game/player.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "support/fatal.h"
#include "support/salida_fatal.h"

namespace {

class MovementTest : public ::testing::Test {
  protected:
    TrapFatal trap;
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        // Both players are placed at (1000, 1000), away from every mover, so no homing switch
        // fires unless a test moves one.
        mundo::PreparaPlayer(&Player1, 1000, 1000);
        mundo::PreparaPlayer(&Player2, 1000, 1000);
    }
    // Frees the patterns that Patron put on ListaTiposMovimiento.
    void TearDown() override { LiberaTiposMovimiento(); }

    // Allocates a zeroed TipoMovimiento, copies the name with strcpy and the steps in order, and
    // puts it on the global list where lookups by name find it; the name must fit the field and
    // the steps must fit Pasos.
    TipoMovimiento *Patron(const char *name, std::initializer_list<uint8_t> pasos) {
        auto *t = static_cast<TipoMovimiento *>(emalloc(sizeof(TipoMovimiento)));
        memset(static_cast<void *>(t), 0, sizeof *t);
        strcpy(t->name, name);
        int i = 0;
        for (uint8_t p : pasos) t->Pasos[i++] = p;
        list_insert(&ListaTiposMovimiento, t);
        return t;
    }

    // An enemy-shaped mover: 32x32, turn margins 64.
    struct Movil {
        // Order matters for the brace initialisers below: x, y, step index, wait counter, speed,
        // then the pattern.
        int16_t x, y, paso = 0, espera = 0, vel;
        TipoMovimiento *mov;
    };
    // Runs one frame with turn margins 64 and 64 and a 32x32 size; a nonzero return means the
    // mover has left.
    int16_t Paso(Movil &m) {
        return GestionaMovimiento(&m.x, &m.y, &m.mov, &m.paso, &m.espera, &m.vel, 64, 64, 32, 32,
                                  0);
    }
};

TEST_F(MovementTest, OneStepLeavesOnCrossingTheEdge) {
    // From y 400 at speed 10, eight frames give 410 to 480 and return 0; the ninth reaches 490.
    Movil m{300, 400, 0, 0, 10, Patron("ABAJO", {MOV_UP_TO_DOWN})};
    for (int y = 410; y <= 480; y += 10) {
        ASSERT_EQ(Paso(m), 0) << y;
        EXPECT_EQ(m.y, y);
    }
    EXPECT_EQ(Paso(m), 1); // y 490 > YMAX
}

TEST_F(MovementTest, TurnAndExitOnTheLeft) {
    // The right turn margin is 640 - 64 = 576; frames one to four stay at or under it (540 + 32 =
    // 572), the fifth reaches 550 and 582 > 576 moves to the next step.
    Movil m{500, 100, 0, 0, 10, Patron("IDA", {MOV_LEFT_TO_RIGHT, MOV_RIGHT_TO_LEFT})};
    ASSERT_EQ(Paso(m), 0);
    EXPECT_EQ(m.x, 510);
    EXPECT_EQ(m.paso, 0); // 510 + 32 > 576 is false
    ASSERT_EQ(Paso(m), 0);
    EXPECT_EQ(m.x, 520);
    EXPECT_EQ(m.paso, 0);
    ASSERT_EQ(Paso(m), 0);
    EXPECT_EQ(m.x, 530);
    EXPECT_EQ(m.paso, 0);
    ASSERT_EQ(Paso(m), 0);
    EXPECT_EQ(m.x, 540);
    EXPECT_EQ(m.paso, 0);
    ASSERT_EQ(Paso(m), 0); // 550 + 32 > 576: turn
    EXPECT_EQ(m.paso, 1);
    int frames = 0;
    while (Paso(m) == 0) ASSERT_LT(++frames, 200);
    // The last step leaves only when x + 2w < 0.
    EXPECT_LT(m.x + 64, 0);
    // Together with the line above, the exit happens on the first frame past the edge and not one
    // later.
    EXPECT_GE(m.x + 10 + 64, 0);
}

TEST_F(MovementTest, LoopNeverLeaves) {
    // With a Loop step the pattern never returns 1 in 3000 frames, and x stays within the margins
    // plus at most one step of overshoot: at least 57 and x + 32 at most 583.
    Movil m{100, 100, 0, 0, 7, Patron("ZIGZAG", {MOV_LEFT_TO_RIGHT, MOV_RIGHT_TO_LEFT, MOV_LOOP})};
    int16_t minx = 1000, maxx = -1000;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(Paso(m), 0);
        minx = std::min(minx, m.x);
        maxx = std::max(maxx, m.x);
    }
    EXPECT_GE(minx, 64 - 7);
    EXPECT_LE(maxx + 32, 576 + 7);
}

// Wait and Loop leave x and y as they were, as the checks after the loop show.
TEST_F(MovementTest, OnlyTheFirstWaitWaits) {
    Movil m{100, 100, 0, 0, 5, Patron("ESPERA", {MOV_WAIT, MOV_LOOP})};
    int esperando = 0;
    while (m.paso == 0) {
        Paso(m);
        ++esperando;
    }
    EXPECT_EQ(esperando, 31); // 30 frames held, the step ends on the 31st
    EXPECT_EQ(m.espera, 30);
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        Paso(m); // Loop
        EXPECT_EQ(m.paso, 0);
        Paso(m); // Wait ends at once: the counter was never reset
        EXPECT_EQ(m.paso, 1);
    }
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 100);
}

TEST_F(MovementTest, EntryPushFromAbove) {
    // A pattern of more than one step starting above the screen also moves down by its speed: -25,
    // -15, -5, 5, then it is inside and y stays.
    Movil m{100, -25, 0, 0, 10, Patron("ZIG", {MOV_LEFT_TO_RIGHT, MOV_RIGHT_TO_LEFT})};
    Paso(m);
    EXPECT_EQ(m.x, 110);
    EXPECT_EQ(m.y, -15);
    Paso(m);
    Paso(m);
    EXPECT_EQ(m.y, 5);
    Paso(m);
    EXPECT_EQ(m.y, 5); // inside the screen: no more push
    // A one-step pattern gets no push.
    Movil u{100, -25, 0, 0, 10, Patron("UNO", {MOV_LEFT_TO_RIGHT})};
    Paso(u);
    EXPECT_EQ(u.y, -25);
}

TEST_F(MovementTest, StandingStillMovesDownWithTheScroll) {
    // Standing still moves down 2 per frame: 470, 472 and four more frames to 480; the next frame
    // reaches 482 and returns 1.
    Movil m{100, 470, 0, 0, 9, Patron("QUIETO", {MOV_PARADO})};
    EXPECT_EQ(Paso(m), 0);
    EXPECT_EQ(m.y, 472);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Paso(m), 0);
    EXPECT_EQ(m.y, 480);
    EXPECT_EQ(Paso(m), 1);
}

TEST_F(MovementTest, CamicaceSwitchesToTheFallPatternOnce) {
    TipoMovimiento *caida = Patron("CAMICACE", {MOV_UP_TO_DOWN, MOV_UP_TO_DOWN});
    // At speed 4 the mover goes 4 right and 4 down each frame: four frames give (116, 16), the
    // fifth (120, 20).
    Movil m{100, 0, 0, 0, 4, Patron("KAMI", {MOV_CAMICACE, MOV_LEFT_TO_RIGHT})};
    // Player 2's left edge ends up strictly inside [x, x + 32] after 5 frames.
    mundo::PreparaPlayer(&Player2, 150, 400);
    for (int i = 0; i < 4; ++i) {
        Paso(m);
        EXPECT_EQ(m.mov->name, std::string("KAMI"));
    }
    EXPECT_EQ(m.x, 116);
    EXPECT_EQ(m.y, 16);
    Paso(m); // x 120: 120 < 150 < 152
    EXPECT_EQ(m.mov, caida);
    // The switch takes the "CAMICACE" pattern found by name, speed 9 and step 0, so the next frame
    // goes 9 straight down from 20 to 29.
    EXPECT_EQ(m.vel, 9);
    EXPECT_EQ(m.paso, 0);
    Paso(m); // now straight down at the new speed
    EXPECT_EQ(m.x, 120);
    EXPECT_EQ(m.y, 29);
}

TEST_F(MovementTest, CamicaceLeavesAndAShipCoveringTheSpanDoesNotTrigger) {
    Patron("CAMICACE", {MOV_UP_TO_DOWN});
    // A ship wider than the span, covering it entirely, does not trigger.
    mundo::PreparaPlayer(&Player1, 90, 400, 80, 40);
    // The result turns on the player's left edge lying strictly between the two bounds: 90 is
    // outside (100, 132), inside (89, 132), and on the bound at (90, 132).
    EXPECT_EQ(TesteaPosicionPlayer(100, 132, &Player1), 0);
    EXPECT_EQ(TesteaPosicionPlayer(89, 132, &Player1), 1);
    EXPECT_EQ(TesteaPosicionPlayer(90, 132, &Player1), 0); // strict
    // Moving right by 5 from 630: 635, 640, then 645 is past XMAX and the mover leaves.
    Movil m{630, 10, 0, 0, 5, Patron("KAMI_R", {MOV_CAMICACE, MOV_LEFT_TO_RIGHT})};
    EXPECT_EQ(Paso(m), 0);
    EXPECT_EQ(m.x, 635);
    EXPECT_EQ(Paso(m), 0);
    EXPECT_EQ(Paso(m), 1); // x 645 > XMAX
    // Moving left by 5: it leaves once x + 64 drops below 0, at -65.
    Movil l{-50, 10, 0, 0, 5, Patron("KAMI_L", {MOV_CAMICACE, MOV_RIGHT_TO_LEFT})};
    EXPECT_EQ(Paso(l), 0); // -55 + 64 >= 0
    EXPECT_EQ(Paso(l), 0);
    EXPECT_EQ(Paso(l), 1); // -65 + 64 < 0
}

TEST_F(MovementTest, ScriptStepsAndErrors) {
    // Step names match with their case: "Camicace" is known and "wait" is not, while "Wait" is
    // used below.
    EXPECT_EQ(FindTipoMovimiento("Camicace"), MOV_CAMICACE);
    EXPECT_EQ(FindTipoMovimiento("wait"), MOV_DESCONOCIDO);
    struct Caso {
        const char *texto, *mensaje;
    };
    // The step count must lie from 1 to 19; the messages name the file and the record.
    const Caso casos[] = {
        {"[ A ]\nNumMovimientos: 1\nNameMovimiento: wait\n",
         "Error al asignar Movimiento a un movimiento."},
        {"[ A ]\nNumMovimientos: 0\n", "fuera de 1 a 19"},
        {"[ A ]\nNumMovimientos: 20\n", "fuera de 1 a 19"},
        {"[ A ]\nNumMovimientos: -1\n", "fuera de 1 a 19"},
    };
    for (const Caso &c : casos) {
        std::string f = mundo::EscribeFichero("movement_err.scr", c.texto);
        Salida s = CapturaFatal([&] { LeeTiposMovimiento(f.c_str()); });
        ASSERT_TRUE(s.ocurrio) << c.texto;
        // Messages that begin with "Error" are compared whole, and the place is checked on the
        // line printed before.
        if (strncmp(c.mensaje, "Error", 5) == 0) {
            // The game's own text alone; the place on the line before.
            EXPECT_EQ(s.mensaje, c.mensaje);
            EXPECT_EQ(s.antes, "Fichero " + f + ", registro [A]: wait\n");
        } else {
            EXPECT_NE(s.mensaje.find(c.mensaje), std::string::npos) << s.mensaje;
            EXPECT_NE(s.mensaje.find("movement_err.scr"), std::string::npos) << s.mensaje;
            EXPECT_NE(s.mensaje.find("[A]"), std::string::npos) << s.mensaje;
        }
    }
    // Nineteen steps fit.
    std::string t = "[ LARGO ]\nNumMovimientos: 19\n";
    for (int i = 0; i < 19; ++i) t += "NameMovimiento: Wait\n";
    std::string f = mundo::EscribeFichero("movement_19.scr", t);
    LeeTiposMovimiento(f.c_str());
    TipoMovimiento *largo = FIND_TIPO_MOVIMIENTO("LARGO");
    ASSERT_NE(largo, nullptr);
    EXPECT_EQ(largo->Pasos[18], MOV_WAIT);
    // Nineteen steps fill Pasos[0] to Pasos[18], and the end marker follows at index 19.
    EXPECT_EQ(largo->Pasos[19], MOV_FIN);
}

} // namespace
