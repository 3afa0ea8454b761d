// Key definition on the real key-state table, and the joystick test.
#include "setup/setup.h"

#include <cstring>

#include "platform/platform.h"
#include "runtime/console.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"

namespace setup {

namespace {

constexpr int kEstados = 102; // key-state entries scanned and cleared

struct Pregunta {
    const char *texto;
    int indice;  // in TPlayer: up, down, left, right, fire, special, change
    bool limpia; // states cleared after it
};

// Right is asked before left, the order of the lines in kivor.cfg, and indice sends each answer to
// its TPlayer slot. States are cleared after up, right, fire and change.
const Pregunta kPreguntas[7] = {
    {"  Pulsa Arriba.  ", 0, true},
    {"  Pulsa Abajo.  ", 1, false},
    {"  Pulsa Derecha.  ", 3, true},
    {"  Pulsa Izquierda.  ", 2, false},
    {"  Pulsa Disparo.  ", 4, true},
    {"  Pulsa Disparo Especial.  ", 5, false},
    {"  Pulsa Cambio Disparo Especial.  ", 6, true},
};

// Waits, polling every 2 ms, for any key-state entry equal to 1. If several are set, the highest
// index wins. The wait has no limit, and each answer is followed by a half-second pause.
void define_jugador(int jugador, int32_t *teclas) {
    plat::con_clrscr();
    plat::con_gotoxy(15, 1);
    cprintff("DEFINICION DE TECLAS JUGADOR %d", jugador);
    for (const Pregunta &q : kPreguntas) {
        plat::con_gotoxy(1, 12);
        plat::con_clreol();
        plat::con_gotoxy(40 - int(std::strlen(q.texto)) / 2, 12);
        cprintff("%s", q.texto);
        int32_t tecla = -1;
        while (tecla == -1) {
            plat::pump();
            for (int i = 0; i < kEstados; i++)
                if (RASTREO[i] == 1) tecla = i;
            if (tecla == -1) plat::delay_ms(2);
        }
        teclas[q.indice] = tecla;
        plat::delay_ms(500);
        if (q.limpia) std::memset(RASTREO, 0, kEstados);
    }
}

} // namespace

// The flag is set first, so a later save() does not ask again. The key-state table exists only
// while both players answer.
void DefineTeclas() {
    TeclasDefinidas = 1;
    pCrearRastreo();
    define_jugador(1, TPlayer1);
    define_jugador(2, TPlayer2);
    pDestruirRastreo();
}

// Moves the label each pass to the row and column chosen by the stick bits. The old label is
// blanked first, so only one copy stays on screen.
void TesteaJoystick() {
    plat::con_clrscr();
    plat::con_gotoxy(15, 1);
    cprintff("PRUEBA DE JOYSTICK");
    plat::con_gotoxy(15, 2);
    cprintff("Pulsa el Boton A para terminat.");
    int fila = 12, col = 40;
    for (;;) {
        plat::con_gotoxy(1, 1);
        cprintff("X:%3d;Y:%3d", JOYX, JOYY);
        const uint8_t bits = GestionaJoystick(1);
        plat::con_gotoxy(col, fila);
        cprintff("          ");
        // Bit 0x02 wins over 0x01, giving row 24 over row 3. Likewise 0x08 gives column 69 over
        // 0x04's column 1; 69 + 10 characters still fits in 80 columns.
        fila = (bits & 0x02) ? 24 : (bits & 0x01) ? 3 : 12;
        col = (bits & 0x08) ? 69 : (bits & 0x04) ? 1 : 40;
        plat::con_gotoxy(col, fila);
        cprintff("ZOLTAMIRES");
        if (bits & 0x10) return;
        // without a stick the button never comes: Esc leaves too
        while (plat::con_kbhit())
            if (plat::con_getch() == 0x1B) return;
        plat::delay_ms(10);
    }
}

} // namespace setup
