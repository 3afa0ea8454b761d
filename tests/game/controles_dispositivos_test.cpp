// Steering by joystick and mouse: their input bits drive the same movement,
// fire and special fire as the keys; change-special stays on its key.
#include "player_fixture.h"

#include "game/controles.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/joystick.h"
#include "runtime/raton.h"

using namespace fixture;

namespace {

class ControlDevices : public Mundo {
  protected:
    void SetUp() override {
        Mundo::SetUp();
        PreparaPlayer(&Player1, 200, 200);
        PreparaPlayer(&Player2, 400, 200);
        for (Player *p : {&Player1, &Player2}) {
            p->Armas[ARMA_UP].Tipo = TipoDisparoDe("METRALLETA_UP", DIR_UP);
            p->TiposEspecial[0] = TipoDSpecialDe("MISIL_UP");
            p->Municion[0] = 5;
            // The change key stays on the keyboard, so the second test can hold it while the stick
            // gives no change.
            p->TeclaCambio = &RASTREO[0x2A];
        }
    }
    void TearDown() override {
        while (ListaDisparos) list_delete(&ListaDisparos, ListaDisparos);
        Mundo::TearDown();
    }
};

// Raw game-port count of stick 1's axes for a device position.
void Cuentas(int16_t vx, int16_t vy, int32_t *x, int32_t *y) {
    plat::test::joystick_axis(0, 0, vx);
    plat::test::joystick_axis(0, 1, vy);
    // Zeroing the calibration first gives every reading the same starting state.
    JOY_CENTROX = JOY_CENTROY = JOY_MAXLEFT = JOY_MAXRIGHT = JOY_MAXUP = JOY_MAXDOWN = 0;
    GestionaJoystick(1);
    *x = JOYX;
    *y = JOYY;
}

TEST_F(ControlDevices, BothPlayersOnJoystickReadStickOne) {
    plat::test::attach_joystick(0);
    int32_t x0, y0, xmin, ymin, xmax, ymax;
    // Counts at full deflection both ways and at rest become the calibration, so full stick travel
    // later maps to full movement.
    Cuentas(-32768, -32768, &xmin, &ymin);
    Cuentas(32767, 32767, &xmax, &ymax);
    Cuentas(0, 0, &x0, &y0);
    JOY_MAXLEFT = xmin, JOY_CENTROX = x0, JOY_MAXRIGHT = xmax;
    JOY_MAXUP = ymin, JOY_CENTROY = y0, JOY_MAXDOWN = ymax;

    // Right and up, second button (fire) and first button (special fire).
    plat::test::joystick_axis(0, 0, 32767);
    plat::test::joystick_axis(0, 1, -32768);
    plat::test::joystick_button(0, 0, true);
    plat::test::joystick_button(0, 1, true);
    plat::pump();
    // Both players read the same stick 1 state: each moves 8 right and 8 up, banks to frame 9,
    // fires once and spends one round.
    for (Player *p : {&Player1, &Player2}) {
        int16_t x = p->x, y = p->y;
        TestJoystickPlayer(p);
        EXPECT_EQ(p->x, x + 8);
        EXPECT_EQ(p->y, y - 8);
        EXPECT_EQ(p->Frame, 9);
        EXPECT_EQ(p->Lanzados, 1);
        EXPECT_EQ(p->Municion[0], 4);
    }
    // One bullet and one special per player.
    EXPECT_EQ(Cuenta(ListaDisparos), 2);
    EXPECT_EQ(Cuenta(ListaDSpecial), 2);

    // Left and down, no buttons; change-special comes from the key.
    plat::test::joystick_axis(0, 0, -32768);
    plat::test::joystick_axis(0, 1, 32767);
    plat::test::joystick_button(0, 0, false);
    plat::test::joystick_button(0, 1, false);
    // Buttons are released here while the change key is held, so only the change-special step
    // comes from the keyboard.
    RASTREO[0x2A] = 1;
    plat::pump();
    // Only Player1 is read: 8 left and 8 down puts it back at (200, 200), the frame steps from 9
    // to 8, and the delay left by the earlier shot is back to 0 with fire up.
    TestJoystickPlayer(&Player1);
    EXPECT_EQ(Player1.x, 200);
    EXPECT_EQ(Player1.y, 200);
    EXPECT_EQ(Player1.Frame, 8);
    EXPECT_EQ(Player1.EspecialActual, 1);
    EXPECT_EQ(Player1.PulsadoEspecial, 0);
    EXPECT_EQ(Player1.Armas[ARMA_UP].Retardo, 0);
    plat::test::detach_joysticks();
    // The calibration is zeroed again so later tests do not inherit it.
    JOY_CENTROX = JOY_CENTROY = JOY_MAXLEFT = JOY_MAXRIGHT = JOY_MAXUP = JOY_MAXDOWN = 0;
}

TEST_F(ControlDevices, MouseSteersFromTheScreenCentre) {
    plat::set_video_mode(XMAX, YMAX);
    // The mouse window stops 4 pixels short of the right and bottom edges, and the pointer starts
    // at the screen centre.
    ms_define_window(0, 0, static_cast<int16_t>(XMAX - 4), static_cast<int16_t>(YMAX - 4));
    plat::mouse_set_position(XMAX / 2, YMAX / 2);
    plat::pump();
    ASSERT_EQ(m_init(), -1);

    // dx and dy are the pointer move and boton the button held; mx and my are the expected ship
    // move, then the expected firings and rounds left. A move of (6, -3) still gives a full step
    // of (8, -8).
    struct Caso {
        int dx, dy, boton;
        int16_t mx, my;
        int16_t lanzados;
        int32_t municion;
    } casos[] = {
        {6, -3, 0, 8, -8, 0, 5}, // right and up
        {-2, 4, 2, -8, 8, 1, 5}, // left and down, right button fires
        {0, 0, 1, 0, 0, 0, 4},   // left button: special fire
        {0, 0, 0, 0, 0, 0, 5},
    };
    for (const Caso &c : casos) {
        // Position, counts, delay and special latch are reset so each case is judged on its own.
        Player1.x = 200, Player1.y = 200, Player1.Lanzados = 0, Player1.Municion[0] = 5;
        Player1.Armas[ARMA_UP].Retardo = 0;
        Player1.PulsadoEspecial = 0;
        if (c.boton) plat::test::mouse_button(c.boton, true);
        plat::test::move_mouse(c.dx, c.dy);
        plat::pump();
        TestRatonPlayer(&Player1);
        // Released after the read, so the next case starts with no button held.
        if (c.boton) plat::test::mouse_button(c.boton, false);
        SCOPED_TRACE(&c - casos);
        EXPECT_EQ(Player1.x, 200 + c.mx);
        EXPECT_EQ(Player1.y, 200 + c.my);
        // The pointer is expected at the centre plus this case's move only, so it is back at the
        // centre before each case.
        EXPECT_EQ(Player1.RatonX, XMAX / 2 + c.dx);
        EXPECT_EQ(Player1.RatonY, YMAX / 2 + c.dy);
        EXPECT_EQ(Player1.Lanzados, c.lanzados);
        EXPECT_EQ(Player1.Municion[0], c.municion);
    }
}

} // namespace
