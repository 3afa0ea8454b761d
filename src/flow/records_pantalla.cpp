// The high-score screens: the table, and the name entry after a game.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "flow/atraccion.h"
#include "flow/demo.h"
#include "flow/records.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"
#include "runtime/raton.h"

namespace {

constexpr uint8_t BIT_ARRIBA = 0x01, BIT_ABAJO = 0x02, BIT_IZQUIERDA = 0x04, BIT_DERECHA = 0x08,
                  BIT_DISPARO = 0x10, BIT_SEGUNDO = 0x20;
constexpr int NUM_LETRAS = sizeof LETRAS_NOMBRE - 1;
// A held up or down steps again after this many frames, then every few.
constexpr uint8_t REPITE_PRIMERO = 12, REPITE_CADA = 4;

// Colours of the screens' own palette: a blue ground ramp in 1-63.
constexpr uint8_t BLANCO = 250, AMARILLO = 251, GRIS = 252, NARANJA = 253;

uint8_t PalRecords[768];

void HazPaleta() {
    std::memset(PalRecords, 0, sizeof PalRecords);
    for (int i = 1; i < 64; i++) {
        PalRecords[i * 3 + 1] = uint8_t(i / 5);
        PalRecords[i * 3 + 2] = uint8_t(6 + i / 3);
    }
    const uint8_t propios[][4] = {
        {BLANCO, 63, 63, 63}, {AMARILLO, 63, 54, 8}, {GRIS, 38, 40, 48}, {NARANJA, 63, 30, 8}};
    for (const auto &c : propios) std::memcpy(&PalRecords[c[0] * 3], &c[1], 3);
}

// The ground: a dark blue that lightens downwards.
void Fondo() {
    for (int y = 0; y < YMAX; y++)
        std::memset(abuf + size_t(y) * XMAX, 1 + y * 40 / YMAX, size_t(XMAX));
}

// The game's 8x8 font, each pixel e x e, with a dark shadow.
void Texto(int x, int y, const char *t, uint8_t color, int e) {
    for (int pasada = 0; pasada < 2; pasada++) {
        int d = pasada == 0 ? std::max(1, e / 2) : 0;
        uint8_t c = pasada == 0 ? 0 : color;
        for (int i = 0; t[i]; i++) {
            auto code = uint8_t(t[i]);
            if (code >= 128) continue;
            for (int fy = 0; fy < 8; fy++)
                for (int fx = 0; fx < 8; fx++) {
                    if (!(plat::font8x8[code][fy] & (0x80 >> fx))) continue;
                    for (int yy = 0; yy < e; yy++) {
                        int py = y + d + fy * e + yy;
                        if (py < 0 || py >= YMAX) continue;
                        for (int xx = 0; xx < e; xx++) {
                            int px = x + d + (i * 8 + fx) * e + xx;
                            if (px >= 0 && px < XMAX) abuf[size_t(py) * XMAX + px] = c;
                        }
                    }
                }
        }
    }
}

void Centrado(int y, const char *t, uint8_t color, int e) {
    Texto((XMAX - int(std::strlen(t)) * 8 * e) / 2, y, t, color, e);
}

// Scale of the texts: the menus run at 640x480; a smaller mode halves them.
int Escala(int e) {
    return XMAX >= 640 ? e : std::max(1, e / 2);
}
int Y(int y) {
    return y * YMAX / 480;
}

void Empieza() {
    HazPaleta();
    fade_out(0, 255, 1, PalRecords); // from whatever shows: nothing jumps
}

// One frame shown, and the frame clock.
void Muestra(plat::FrameSchedule &ritmo, bool &primero) {
    copy_screen(virtual_);
    if (primero) {
        fade_in(0, 255, 1, PalRecords);
        primero = false;
    }
    plat::pace_frame(ritmo);
}

// The screen goes black; the keys still held are waited for, so that the press
// that closed it does not also act on the menu.
void Termina(bool fundido = true) {
    if (fundido) fade_out(0, 255, 1, PalRecords);
    std::memset(abuf, 0, size_t(XMAX) * YMAX);
    copy_screen(virtual_);
    auto alguna = [] {
        for (int k = 1; k < 128; k++)
            if (RASTREO[k]) return true;
        return false;
    };
    for (const uint32_t t0 = plat::ticks_ms(); alguna() && plat::ticks_ms() - t0 < 3000;)
        wait_retrace();
}

// What the player's device says this frame.
uint8_t BitsJugador(Player *p, int32_t dispositivo) {
    switch (dispositivo) {
    case 1:
        return GestionaJoystick(1);
    case 2: {
        int16_t x, y;
        return GestionaRaton(&x, &y);
    }
    default:
        break;
    }
    uint8_t bits = 0;
    auto en = [](const uint8_t *t) { return t && *t; };
    if (en(p->TeclaArriba)) bits |= BIT_ARRIBA;
    if (en(p->TeclaAbajo)) bits |= BIT_ABAJO;
    if (en(p->TeclaIzquierda)) bits |= BIT_IZQUIERDA;
    if (en(p->TeclaDerecha)) bits |= BIT_DERECHA;
    if (en(p->TeclaDisparo)) bits |= BIT_DISPARO;
    return bits;
}

// Set-1 codes of the letter keys, by rows of the keyboard.
constexpr struct {
    uint8_t primero;
    const char *letras;
} FILAS_LETRAS[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
constexpr uint8_t KEY_ENTER = 0x1C, KEY_BORRA = 0x0E;

// The key newly pressed this frame; a key of the player's own controls types
// nothing, so steering with letters never also types them.
char TeclaNueva(Player *p, bool antes[128]) {
    const uint8_t *propias[] = {p->TeclaArriba,  p->TeclaAbajo,   p->TeclaIzquierda,
                                p->TeclaDerecha, p->TeclaDisparo, p->TeclaEspecial,
                                p->TeclaCambio};
    char nueva = 0;
    auto mira = [&](uint8_t sc, char c) {
        bool ahora = RASTREO[sc] != 0;
        if (ahora && !antes[sc] && !nueva &&
            std::find(std::begin(propias), std::end(propias), &RASTREO[sc]) == std::end(propias))
            nueva = c;
        antes[sc] = ahora;
    };
    for (const auto &f : FILAS_LETRAS)
        for (int i = 0; f.letras[i]; i++) mira(uint8_t(f.primero + i), f.letras[i]);
    mira(KEY_ENTER, '\n');
    mira(KEY_BORRA, '\b');
    return nueva;
}

} // namespace

void IniciaEntradaNombre(EntradaNombre &e) {
    std::memcpy(e.Nombre, "AAA", 4);
    e.Pos = 0;
    e.Antes = 0xFF; // what is held on entry (the fire that ended the game) waits for a release
    e.Repite = 0;
    e.Hecho = false;
}

void PasoEntradaNombre(EntradaNombre &e, uint8_t bits, char tecla) {
    if (e.Hecho) return;
    uint8_t nuevos = bits & ~e.Antes;
    e.Antes = bits;
    char &c = e.Nombre[e.Pos];
    int i = int(std::strchr(LETRAS_NOMBRE, c) - LETRAS_NOMBRE);
    auto avanza = [&] {
        if (++e.Pos == 3) {
            e.Pos = 2;
            e.Hecho = true;
        }
    };
    if (tecla >= 'A' && tecla <= 'Z') {
        c = tecla;
        avanza();
        return;
    }
    if (tecla == '\n') {
        e.Hecho = true;
        return;
    }
    if (tecla == '\b' || (nuevos & (BIT_IZQUIERDA | BIT_SEGUNDO))) {
        if (e.Pos > 0) e.Pos--;
        return;
    }
    if (nuevos & (BIT_DERECHA | BIT_DISPARO)) {
        avanza();
        return;
    }
    uint8_t paso = bits & (BIT_ARRIBA | BIT_ABAJO);
    if (paso != BIT_ARRIBA && paso != BIT_ABAJO) {
        e.Repite = 0;
        return;
    }
    if (nuevos & paso) {
        e.Repite = 1;
    } else {
        if (e.Repite == 0) return; // held since before the screen: waits for a release
        if (++e.Repite < REPITE_PRIMERO) return;
        e.Repite = REPITE_PRIMERO - REPITE_CADA; // the next step a few frames on
    }
    i = paso == BIT_ARRIBA ? (i + 1) % NUM_LETRAS : (i + NUM_LETRAS - 1) % NUM_LETRAS;
    c = LETRAS_NOMBRE[i];
}

void PantallaRecords(const TablaRecords &t, const int resaltado[2], uint32_t ms) {
    Empieza();
    plat::FrameSchedule ritmo(25.0, plat::now_ms());
    bool primero = true;
    const uint32_t pulsaciones = plat::input_presses();
    const uint32_t t0 = RelojAtraccion();
    do {
        Fondo();
        Centrado(Y(24), "RECORDS", AMARILLO, Escala(6));
        Centrado(Y(100), "     NOMBRE   PUNTOS  FASE     ", GRIS, Escala(2));
        for (int i = 0; i < NUM_RECORDS; i++) {
            char linea[64];
            if (i < t.Num) {
                const Record &r = t.Lista[i];
                std::snprintf(linea, sizeof linea, "%2d.  %s  %10d  %-6.6s %s", i + 1, r.Nombre,
                              r.Puntos, r.Fase, r.Jugadores == 2 ? "2J" : "1J");
            } else {
                std::snprintf(linea, sizeof linea, "%2d.  ...  %10s  %-6s   ", i + 1, "-", "");
            }
            bool brilla = i == resaltado[0] || i == resaltado[1];
            Centrado(Y(130 + i * 30), linea, brilla ? AMARILLO : BLANCO, Escala(2));
        }
        Muestra(ritmo, primero);
    } while (RelojAtraccion() - t0 < ms && plat::input_presses() == pulsaciones);
    Termina(plat::input_presses() == pulsaciones); // a press leaves at once
}

void PideNombreRecord(int jugador, int32_t puntos, char nombre[4]) {
    Player *p = jugador == 2 ? &Player2 : &Player1;
    int32_t dispositivo = jugador == 2 ? PLAYER2_CONTROLS : PLAYER1_CONTROLS;
    static const char *const AYUDA[3] = {
        "ARRIBA/ABAJO: LETRA  DISPARO: SIGUIENTE  IZQUIERDA: ATRAS",
        "PALANCA: LETRA  BOTON 1: SIGUIENTE  BOTON 2: ATRAS",
        "RATON: LETRA  BOTON IZQ.: SIGUIENTE  BOTON DER.: ATRAS"};
    EntradaNombre e;
    IniciaEntradaNombre(e);
    bool antes[128] = {};
    for (int k = 0; k < 128; k++) antes[k] = RASTREO[k] != 0;
    Empieza();
    plat::FrameSchedule ritmo(25.0, plat::now_ms());
    bool primero = true;
    while (!e.Hecho) {
        Fondo();
        char linea[64];
        Centrado(Y(40), "NUEVO RECORD", AMARILLO, Escala(6));
        std::snprintf(linea, sizeof linea, "JUGADOR %d", jugador);
        Centrado(Y(120), linea, BLANCO, Escala(3));
        std::snprintf(linea, sizeof linea, "%d PUNTOS", puntos);
        Centrado(Y(165), linea, BLANCO, Escala(3));
        int e8 = Escala(8), ancho = 3 * 8 * e8 + 2 * 16;
        int x0 = (XMAX - ancho) / 2, y0 = Y(240);
        for (int i = 0; i < 3; i++) {
            char letra[2] = {e.Nombre[i], 0};
            int x = x0 + i * (8 * e8 + 16);
            Texto(x, y0, letra, i == e.Pos ? AMARILLO : BLANCO, e8);
            if (i == e.Pos)
                cuadrado(int16_t(x), int16_t(y0 + 8 * e8 + 8), int16_t(x + 8 * e8 - 1),
                         int16_t(y0 + 8 * e8 + 8 + Escala(6)), NARANJA, NARANJA, NARANJA);
        }
        int d = dispositivo >= 0 && dispositivo <= 2 ? dispositivo : 0;
        Centrado(Y(400), AYUDA[d], GRIS, 1);
        Centrado(Y(420), "O ESCRIBA LAS LETRAS Y PULSE ENTER", GRIS, 1);
        Muestra(ritmo, primero);
        PasoEntradaNombre(e, BitsJugador(p, dispositivo), TeclaNueva(p, antes));
    }
    Termina();
    std::memcpy(nombre, e.Nombre, 4);
}

void RecordsFinPartida() {
    if (INVULNERABLE || DemoModo() == ModoDemo::Reproduce) return;
    struct Puntos {
        int jugador;
        int32_t puntos;
    } lista[2] = {{1, Player1.Puntuacion}, {2, ContinuePlayer2 ? Player2.Puntuacion : 0}};
    // best first, player 1 first on a tie: a later entry never pushes out an earlier one
    if (lista[1].puntos > lista[0].puntos) std::swap(lista[0], lista[1]);
    TablaRecords t;
    CargaRecords(t);
    int resaltado[2] = {-1, -1};
    for (int k = 0; k < 2; k++) {
        if (PuestoRecord(t, lista[k].puntos) < 0) continue;
        Record r{};
        r.Puntos = lista[k].puntos;
        NombreFase(r.Fase, FASE_ALCANZADA);
        r.Jugadores = ContinuePlayer2 ? 2 : 1;
        PideNombreRecord(lista[k].jugador, r.Puntos, r.Nombre);
        resaltado[k] = InsertaRecord(t, r);
    }
    if (resaltado[0] < 0 && resaltado[1] < 0) return;
    GuardaRecords(t);
    PantallaRecords(t, resaltado, 5000);
}
