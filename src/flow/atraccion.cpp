#include "flow/atraccion.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/menus.h"
#include "flow/records.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/joystick.h"
#include "runtime/sound.h"

uint32_t (*RelojAtraccion)() = plat::ticks_ms;

namespace {

constexpr int NUM_FASES = 9;
// A pass of the menu later than this after the one before: the menu was away
// (a game, the options), and the wait starts again.
constexpr uint32_t AUSENCIA_MS = 1000;

struct {
    bool empezado = false;
    uint32_t pulsaciones = 0;
    uint32_t quieto_desde = 0; // last press, or the menu's return
    uint32_t ultima_pasada = 0;
    int fase = 0; // the stage of the last demo tried
} A;

void Reinicia(uint32_t ahora) {
    A.empezado = true;
    A.pulsaciones = plat::input_presses();
    A.quieto_desde = A.ultima_pasada = ahora;
}

// Everything a demo's playback sets that the player keeps.
struct Guardado {
    uint8_t seleccion;
    int32_t controles[2];
    uint8_t invulnerable, antialiasing, interlace, temblor, continue2;
    int16_t modo, entrada;
    int32_t joy[6];
    uint8_t *teclas[2][7];

    void Toma() {
        seleccion = StructMenus.Seleccion;
        controles[0] = PLAYER1_CONTROLS, controles[1] = PLAYER2_CONTROLS;
        invulnerable = INVULNERABLE, antialiasing = ANTIALIASING, interlace = INTERLACE;
        temblor = TEMBLOR_PANTALLA, continue2 = ContinuePlayer2;
        modo = MODO_VIDEO_JUEGO, entrada = ContadorEntrada;
        int32_t j[6] = {JOY_MAXUP,    JOY_MAXDOWN, JOY_MAXLEFT,
                        JOY_MAXRIGHT, JOY_CENTROX, JOY_CENTROY};
        std::memcpy(joy, j, sizeof joy);
        Player *ps[2] = {&Player1, &Player2};
        for (int i = 0; i < 2; i++) {
            Player &p = *ps[i];
            uint8_t *const c[7] = {p.TeclaArriba,    p.TeclaAbajo,   p.TeclaDerecha,
                                   p.TeclaIzquierda, p.TeclaDisparo, p.TeclaEspecial,
                                   p.TeclaCambio};
            std::memcpy(teclas[i], c, sizeof c);
        }
    }
    void Devuelve() const {
        StructMenus.Seleccion = seleccion;
        PLAYER1_CONTROLS = controles[0], PLAYER2_CONTROLS = controles[1];
        INVULNERABLE = invulnerable, ANTIALIASING = antialiasing, INTERLACE = interlace;
        TEMBLOR_PANTALLA = temblor, ContinuePlayer2 = continue2;
        MODO_VIDEO_JUEGO = modo, ContadorEntrada = entrada;
        JOY_MAXUP = joy[0], JOY_MAXDOWN = joy[1], JOY_MAXLEFT = joy[2];
        JOY_MAXRIGHT = joy[3], JOY_CENTROX = joy[4], JOY_CENTROY = joy[5];
        Player *ps[2] = {&Player1, &Player2};
        for (int i = 0; i < 2; i++) {
            Player &p = *ps[i];
            uint8_t **c[7] = {&p.TeclaArriba,  &p.TeclaAbajo,    &p.TeclaDerecha, &p.TeclaIzquierda,
                              &p.TeclaDisparo, &p.TeclaEspecial, &p.TeclaCambio};
            for (int k = 0; k < 7; k++) *c[k] = teclas[i][k];
        }
    }
};

// Closing the window during the demo: the player's own devices and volumes are
// what the game's handler saves, not the demo's.
const Guardado *guardado = nullptr;
void (*cierre_juego)() = nullptr;
void CierraDuranteDemo() {
    if (guardado) guardado->Devuelve();
    if (cierre_juego) cierre_juego();
    plat::exit_program(255);
}

} // namespace

void AtraccionEmpieza() {
    A = {};
}

bool AtraccionToca() {
    // a recording or a playback from the command line is left alone
    if (DemoModo() != ModoDemo::Ninguno) return false;
    uint32_t ahora = RelojAtraccion();
    if (!A.empezado || plat::input_presses() != A.pulsaciones ||
        ahora - A.ultima_pasada > AUSENCIA_MS) {
        Reinicia(ahora);
        return false;
    }
    A.ultima_pasada = ahora;
    return ahora - A.quieto_desde >= ESPERA_ATRACCION_MS;
}

bool JuegaDemoAtraccion() {
    A.fase = A.fase % NUM_FASES + 1;
    char fase[8], nombre[64];
    std::snprintf(fase, sizeof fase, "FASE%d", A.fase);
    std::snprintf(nombre, sizeof nombre, ".\\DEMOS\\%s-%s.dem",
                  MODO_VIDEO_JUEGO == MODO_320x200 ? "320x200" : "640x480", fase);
    const std::string fichero = plat::dos_path(nombre);
    Demo d;
    std::string error;
    bool ok = LeeDemoFichero(fichero, &d, &error);
    if (ok && (d.Modo != MODO_VIDEO_JUEGO || std::strcmp(d.Fase, fase) != 0)) {
        ok = false;
        error = "no es de esa fase y ese modo";
    }
    if (!ok) {
        std::fprintf(stderr, "Aviso: se salta la demo %s: %s.\n", fichero.c_str(), error.c_str());
        return false;
    }
    DemoReproduceDe(d, false);
    DemoAtraccion();
    plat::show_demo_label(true);
    ReproduceDemo();
    plat::show_demo_label(false);
    bool cortada = DemoCortada();
    DemoApaga();
    return cortada;
}

void AtraccionCiclo() {
    Guardado g;
    g.Toma();
    // as for a game: the menu music stops and comes back when the menu does
    module = StopMusic(module);
    fade_out(0, 255, 1, PalMenus);
    LiberaMenusInicio();
    guardado = &g;
    cierre_juego = plat::current_quit_handler();
    plat::set_quit_handler(CierraDuranteDemo);
    bool cortada = JuegaDemoAtraccion();
    plat::set_quit_handler(cierre_juego);
    guardado = nullptr;
    g.Devuelve();
    if (!cortada) {
        TablaRecords t;
        CargaRecords(t);
        const int ninguno[2] = {-1, -1};
        PantallaRecords(t, ninguno, TABLA_ATRACCION_MS);
    }
    CargaMenusInicio();
    g.Devuelve(); // the new-game state the menu had
    module = PlayMusic(".\\MUSIC\\menu.xm");
    Reinicia(RelojAtraccion());
}
