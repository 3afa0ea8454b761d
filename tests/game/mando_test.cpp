// A game controller flies the ship in a stage: d-pad and left stick steer, the
// east button (the stick's second) fires the guns, and the pad can be unplugged and plugged in
// again.
#include <gtest/gtest.h>

#include "game/disparos.h"
#include "game/globales.h"
#include "game/player.h"
#include "game/support/stage_harness.h"
#include "platform/testing.h"
#include "runtime/joystick.h"

namespace {

using plat::test::PadAxis;
using plat::test::PadButton;

// The game port's counts run from 20 to 420 with the centre at 220.
void calibra() {
    JOY_MAXLEFT = JOY_MAXUP = 20;
    JOY_CENTROX = JOY_CENTROY = 220;
    JOY_MAXRIGHT = JOY_MAXDOWN = 420;
}

struct Paso {
    const char *que;
    PadButton boton; // held, unless the stick is moved
    bool con_stick;
    PadAxis eje;
    int16_t valor;
    int dx, dy; // sign of the movement
};

// Holds the input for some frames and returns the ship's movement.
void mueve(const Paso &p, int *dx, int *dy) {
    int16_t x = Player1.x, y = Player1.y;
    if (p.con_stick)
        plat::test::pad_axis(0, p.eje, p.valor);
    else
        plat::test::pad_button(0, p.boton, true);
    harness::Frames(4);
    if (p.con_stick)
        plat::test::pad_axis(0, p.eje, 0);
    else
        plat::test::pad_button(0, p.boton, false);
    *dx = Player1.x - x;
    *dy = Player1.y - y;
}

int signo(int v) {
    return (v > 0) - (v < 0);
}

TEST(Gamepad, SteersFiresAndSurvivesUnplugging) {
    harness::PreparaDatos({});
    harness::CargaFase();
    plat::test::attach_pad(0);
    PLAYER1_CONTROLS = 1;
    calibra();
    while (harness::Estado.entrando[0]) harness::Frame();

    const Paso pasos[] = {
        {"d-pad right", PadButton::Right, false, PadAxis::LeftX, 0, 1, 0},
        {"d-pad up", PadButton::Up, false, PadAxis::LeftX, 0, 0, -1},
        {"d-pad left", PadButton::Left, false, PadAxis::LeftX, 0, -1, 0},
        {"stick left", PadButton::South, true, PadAxis::LeftX, -32768, -1, 0},
        {"stick right", PadButton::South, true, PadAxis::LeftX, 32767, 1, 0},
        {"stick down", PadButton::South, true, PadAxis::LeftY, 32767, 0, 1},
    };
    for (const Paso &p : pasos) {
        int dx, dy;
        mueve(p, &dx, &dy);
        EXPECT_EQ(signo(dx), p.dx) << p.que;
        EXPECT_EQ(signo(dy), p.dy) << p.que;
    }

    int16_t lanzados = Player1.Lanzados;
    plat::test::pad_button(0, PadButton::East, true);
    harness::Frames(3);
    plat::test::pad_button(0, PadButton::East, false);
    EXPECT_GT(Player1.Lanzados, lanzados);
    EXPECT_NE(ListaDisparos, nullptr);

    // Unplugged in the middle of the stage: the ship stays put, then the pad
    // plugged in again steers it.
    plat::test::pad_button(0, PadButton::Right, true);
    plat::test::detach_joysticks();
    int16_t x = Player1.x;
    harness::Frames(4);
    EXPECT_EQ(Player1.x, x);
    plat::test::attach_pad(0);
    int dx, dy;
    mueve(pasos[0], &dx, &dy);
    EXPECT_GT(dx, 0);

    plat::test::detach_joysticks();
    PLAYER1_CONTROLS = 0;
    harness::LiberaFase();
}

} // namespace
