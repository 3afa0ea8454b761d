// Joysticks read through the game port, and their calibration.
#include "runtime/joystick.h"

#include "platform/platform.h"
#include "runtime/entrada.h"
#include "runtime/console.h"

#include <cstdio>

int32_t JOY_MAXUP = 0;
int32_t JOY_MAXDOWN = 0;
int32_t JOY_MAXLEFT = 0;
int32_t JOY_MAXRIGHT = 0;
int32_t JOY_CENTROX = 0;
int32_t JOY_CENTROY = 0;
int16_t JOYX = 0;
int16_t JOYY = 0;

// Stick 1 uses port bits 0-1 for its axes and 4-5 for its buttons, stick 2 bits 2-3 and 6-7; any
// other stick prints a message and reads as nothing pressed.
uint8_t GestionaJoystick(int16_t stick) {
    uint8_t xbit, ybit, b1, b2;
    if (stick == 1) {
        xbit = 0x01, ybit = 0x02, b1 = 0x10, b2 = 0x20;
    } else if (stick == 2) {
        xbit = 0x04, ybit = 0x08, b1 = 0x40, b2 = 0x80;
    } else {
        std::printf("Invalid stick %d\n", stick);
        return 0;
    }
    int32_t x = JOY_CENTROX, y = JOY_CENTROY;
    uint8_t bits = 0;
    Entrada->gameport_write();
    uint8_t port = Entrada->gameport_read();
    // Button bits read low while pressed, so each is inverted into the result.
    if (!(port & b1)) bits |= 0x10;
    if (!(port & b2)) bits |= 0x20;
    // The platform's timers always stop, so the count ends; the limit is a guard.
    for (int32_t n = 0; (port & (xbit | ybit)) && n < 100000; ++n) {
        if (port & xbit) x = n;
        if (port & ybit) y = n;
        port = Entrada->gameport_read();
    }
    if (x < (JOY_CENTROX - JOY_MAXLEFT) / 2) bits |= 0x04;
    // Right needs a reading past the midpoint from the centre to the right extreme: centre 50 and
    // right 100 make the threshold 75.
    if (x > JOY_CENTROX + (JOY_MAXRIGHT - JOY_CENTROX) / 2) bits |= 0x08;
    if (y < (JOY_CENTROY - JOY_MAXUP) / 2) bits |= 0x01;
    if (y > JOY_CENTROY + (JOY_MAXDOWN - JOY_CENTROY) / 2) bits |= 0x02;
    JOYX = int16_t(x - JOY_CENTROX);
    JOYY = int16_t(y - JOY_CENTROY);
    return bits;
}

namespace {

struct Paso {
    int columna;
    const char *texto;
};

const Paso kPasos[3] = {
    {6, "Mueve el Joystick a la esquina Superior Izquierda y pulse el boton A."},
    {6, "Mueva el Joystick a la esquina Inferior Derecha y pulse el boton A."},
    {17, "Mueva el Joystick al centro y pulse el boton A."},
};

// Waits for the first button of stick 1. Esc gives up: without a stick the wait
// would never end.
bool EsperaBotonA() {
    while (!(GestionaJoystick(1) & 0x10)) {
        // Every pending key is read, so keys other than Esc do not stay queued for later.
        while (plat::con_kbhit())
            if (plat::con_getch() == 0x1B) return false;
        plat::delay_ms(5);
    }
    return true;
}

} // namespace

int16_t CentraJoystick() {
    // Saved so that giving up with Esc restores the whole calibration.
    const int32_t antes[6] = {JOY_MAXUP,    JOY_MAXDOWN, JOY_MAXLEFT,
                              JOY_MAXRIGHT, JOY_CENTROX, JOY_CENTROY};
    JOY_CENTROX = 0;
    JOY_CENTROY = 0;
    for (int paso = 0; paso < 3; ++paso) {
        plat::con_clrscr();
        plat::con_gotoxy(kPasos[paso].columna, 10);
        cprintff("%s", kPasos[paso].texto);
        if (!EsperaBotonA()) {
            // abandoned: the calibration in force stays
            JOY_MAXUP = antes[0];
            JOY_MAXDOWN = antes[1];
            JOY_MAXLEFT = antes[2];
            JOY_MAXRIGHT = antes[3];
            JOY_CENTROX = antes[4];
            JOY_CENTROY = antes[5];
            return 1;
        }
        int32_t x = JOYX, y = JOYY; // raw counts while the centre is 0
        if (paso == 0) {
            JOY_MAXUP = y;
            JOY_MAXLEFT = x;
        } else if (paso == 1) {
            JOY_MAXDOWN = y;
            JOY_MAXRIGHT = x;
        } else {
            JOY_CENTROX = x;
            JOY_CENTROY = y;
        }
        // The pause gives time to let go of the button: EsperaBotonA returns at once while it is
        // still held, so the next step would otherwise take the same reading.
        plat::delay_ms(1000);
    }
    return 1;
}
