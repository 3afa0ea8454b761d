/*
 * Records and plays back the demo of a stage. DemoEmpiezaFase takes or restores the stage's header
 * (settings, key bindings, players, seed) and installs its own keyboard handler and the input
 * source ENTRADA_DEMO. DemoFrame starts each frame: when recording it stores the keys, mouse and
 * game port, and when playing it writes the recorded keys into RASTREO. DemoFinFrame stores a
 * checksum every CADA_SUMA frames, or compares it in playback. DemoTerminaFase restores the
 * handlers, then saves the file or judges the playback. All state sits in E, which DemoApaga
 * resets.
 */
#include "flow/demo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/lluvia.h"
#include "game/player.h"
#include "graph/block.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/entrada.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/reloj.h"
#include "runtime/sound.h"

namespace {

// This key is never recorded or replayed: it stays live in both modes.
constexpr uint8_t TECLA_PAUSA = 0x45;
// When recording, checksums are taken at frames 100, 200, 300 and so on.
constexpr uint32_t CADA_SUMA = 100;

using Reloj = std::chrono::steady_clock;

struct Estado {
    ModoDemo modo = ModoDemo::Ninguno;
    bool cronometrada = false;
    bool deprisa = false;
    std::string base;     // recording: file name without the stage and ".dem"
    uint32_t semilla = 0; // recording: fixed seed, or 0 for the clock's
    std::string fichero;  // last file written
    Demo demo;            // the one recorded or played
    bool en_fase = false; // between DemoEmpiezaFase and DemoTerminaFase
    uint32_t frame = 0;   // frames begun in this stage
    // The frame where playback first ran past its frames or failed a checksum; 0 while the two are
    // in step.
    uint32_t desincronia = 0;
    size_t suma = 0;                    // next checksum to compare in playback
    FrameDemo actual{};                 // what this frame reads
    void (*teclado)(uint8_t) = nullptr; // the handler found at stage start
    std::deque<uint8_t> pendientes;     // key bytes held until the next frame
    // Game-port reads since the last port write, stopping at 0xFFFF.
    uint16_t lecturas_puerto = 0;
    Reloj::time_point t0, t1;
    bool atraccion = false; // playback that any press of the player stops
    bool cortada = false;   // ... and was stopped so
    uint32_t pulsaciones = 0;
} E;

// ---- What the frame reads -------------------------------------------------

void RatonLatched(int16_t *x, int16_t *y, uint16_t *b) {
    *x = E.actual.RatonX, *y = E.actual.RatonY, *b = E.actual.RatonBotones;
}
// In playback the position is only stored for later reads; when recording, the real pointer is
// moved as well.
void RatonColoca(int16_t x, int16_t y) {
    E.actual.RatonX = x, E.actual.RatonY = y;
    if (E.modo == ModoDemo::Graba) plat::mouse_set_position(x, y);
}
void PuertoEscribe() {
    E.lecturas_puerto = 0;
}
// Replays the measured game port: the high nibble holds the buttons, and bit i stays set while
// fewer reads than Ejes[i] have been made. With Ejes[0] = 3, reads 0, 1 and 2 have bit 0 set and
// the fourth does not.
uint8_t PuertoLee() {
    uint8_t v = uint8_t(E.actual.Botones & 0xF0);
    for (int i = 0; i < 4; i++)
        if (E.lecturas_puerto < E.actual.Ejes[i]) v |= uint8_t(1 << i);
    if (E.lecturas_puerto < 0xFFFF) E.lecturas_puerto++;
    return v;
}
const FuenteEntrada ENTRADA_DEMO = {RatonLatched, RatonColoca, PuertoEscribe, PuertoLee};

// The game port as the frame would find it: reads each timer runs for.
void MidePuerto(FrameDemo &f) {
    // With nobody on the port, the frame records no axis timers and the button nibble all ones.
    std::memset(f.Ejes, 0, sizeof f.Ejes);
    f.Botones = 0xF0;
    if (PLAYER1_CONTROLS != 1 && PLAYER2_CONTROLS != 1) return; // nobody reads it
    plat::gameport_write();
    uint8_t v = plat::gameport_read();
    f.Botones = uint8_t(v & 0xF0);
    // Counts reads until every axis bit drops, with at most 0xFFFF reads. An axis last seen set at
    // read n gets n+1, which is exactly the bound PuertoLee tests.
    for (uint32_t n = 0; (v & 0x0F) && n < 0xFFFF; n++) {
        for (int i = 0; i < 4; i++)
            if (v & (1 << i)) f.Ejes[i] = uint16_t(n + 1);
        v = plat::gameport_read();
    }
}

// Key bytes wait for the next frame, so a frame sees one state of the keys from
// its start to its end; the pause key alone goes through at once (the game waits
// for its release inside a frame) and, in playback, is the only live key.
void TecladoDemo(uint8_t byte) {
    // Both the press and the release of the pause key pass, because the high bit is masked off.
    if ((byte & 0x7F) == TECLA_PAUSA) {
        if (E.teclado) E.teclado(byte);
        return;
    }
    // In playback every other live key byte is dropped, so only the recorded keys reach RASTREO.
    if (E.modo == ModoDemo::Graba) E.pendientes.push_back(byte);
}

// Sends the queued bytes to the handler found at stage start, in arrival order.
void SueltaPendientes() {
    while (!E.pendientes.empty()) {
        uint8_t b = E.pendientes.front();
        E.pendientes.pop_front();
        if (E.teclado) E.teclado(b);
    }
}

// ---- Players' records -----------------------------------------------------

void CopiaNombre(char *dst, const char *src) {
    // Writes at most 100 bytes, the terminator included, so a longer name is cut short.
    std::snprintf(dst, 100, "%s", src);
}

void TomaJugador(const Player &p, JugadorDemo &j) {
    j.Vidas = p.Vidas, j.Energia = p.Energia;
    j.Dinero = p.Dinero, j.Puntuacion = p.Puntuacion, j.EspecialActual = p.EspecialActual;
    for (int k = 0; k < 6; k++) {
        j.Municion[k] = p.Municion[k];
        CopiaNombre(j.NombresEspecial[k], p.NombresEspecial[k]);
    }
    for (int k = 0; k < 4; k++) {
        CopiaNombre(j.Armas[k].NombreTipo, p.Armas[k].NombreTipo);
        j.Armas[k].Nivel = p.Armas[k].Nivel;
        j.Armas[k].Retardo = p.Armas[k].Retardo;
    }
    j.Velocidad = p.Velocidad;
    j.PulsadoEspecial = p.PulsadoEspecial, j.PulsadoCambio = p.PulsadoCambio;
    j.RatonX = p.RatonX, j.RatonY = p.RatonY;
    j.Satelites.clear();
    // The satellites are taken from head to tail.
    for (Satelite *s = p.ListaSatelites; s; s = s->next)
        j.Satelites.push_back({s->NombreTipo, s->x, s->y, s->Angulo, s->Frame});
}

// Left as between two stages: weapons held by name, found again by the load.
void DaJugador(const JugadorDemo &j, Player &p) {
    p.Vidas = j.Vidas, p.Energia = j.Energia;
    p.Dinero = j.Dinero, p.Puntuacion = j.Puntuacion, p.EspecialActual = j.EspecialActual;
    for (int k = 0; k < 6; k++) {
        p.Municion[k] = j.Municion[k];
        CopiaNombre(p.NombresEspecial[k], j.NombresEspecial[k]);
        p.TiposEspecial[k] = nullptr;
    }
    for (int k = 0; k < 4; k++) {
        CopiaNombre(p.Armas[k].NombreTipo, j.Armas[k].NombreTipo);
        p.Armas[k].Tipo = nullptr;
        p.Armas[k].Nivel = j.Armas[k].Nivel;
        p.Armas[k].Retardo = j.Armas[k].Retardo;
    }
    p.Velocidad = j.Velocidad;
    p.PulsadoEspecial = j.PulsadoEspecial, p.PulsadoCambio = j.PulsadoCambio;
    p.RatonX = j.RatonX, p.RatonY = j.RatonY;
    while (p.ListaSatelites) list_delete(&p.ListaSatelites, p.ListaSatelites);
    // The list takes new nodes at its head.
    for (auto it = j.Satelites.rbegin(); it != j.Satelites.rend(); ++it) {
        // Called with no type only to get a fresh node at the head of the list, whose fields are
        // then filled in.
        CreaDisparoEspecialPlayer(&p, nullptr);
        Satelite *s = p.ListaSatelites;
        CopiaNombre(s->NombreTipo, it->NombreTipo.c_str());
        s->x = it->x, s->y = it->y, s->Angulo = it->Angulo, s->Frame = it->Frame;
    }
}

uint8_t *const *TeclasDe(Player &p, uint8_t **t) {
    t[0] = p.TeclaArriba, t[1] = p.TeclaAbajo, t[2] = p.TeclaDerecha, t[3] = p.TeclaIzquierda;
    t[4] = p.TeclaDisparo, t[5] = p.TeclaEspecial, t[6] = p.TeclaCambio;
    return t;
}

void TomaCabecera(Demo &d, const char *fase) {
    CopiaNombre(d.Fase, fase);
    d.Modo = MODO_VIDEO_JUEGO;
    d.Antialiasing = ANTIALIASING, d.Interlace = INTERLACE, d.Invulnerable = INVULNERABLE;
    d.Controles[0] = PLAYER1_CONTROLS, d.Controles[1] = PLAYER2_CONTROLS;
    Player *ps[2] = {&Player1, &Player2};
    for (int i = 0; i < 2; i++) {
        uint8_t *t[7];
        TeclasDe(*ps[i], t);
        // A key is stored as its index into RASTREO, and an unbound key as 0; DaCabecera turns
        // each index back into a pointer into RASTREO.
        for (int k = 0; k < 7; k++) d.Teclas[i][k] = uint8_t(t[k] ? t[k] - RASTREO : 0);
        TomaJugador(*ps[i], d.Jugadores[i]);
    }
    int32_t joy[6] = {JOY_MAXUP, JOY_MAXDOWN, JOY_MAXLEFT, JOY_MAXRIGHT, JOY_CENTROX, JOY_CENTROY};
    std::memcpy(d.Joy, joy, sizeof joy);
    d.ContinuePlayer2 = ContinuePlayer2;
    d.Temblor = TEMBLOR_PANTALLA;
    d.ContadorEntrada = ContadorEntrada;
}

void DaCabecera(const Demo &d) {
    PLAYER1_CONTROLS = d.Controles[0], PLAYER2_CONTROLS = d.Controles[1];
    INVULNERABLE = d.Invulnerable;
    Player *ps[2] = {&Player1, &Player2};
    for (int i = 0; i < 2; i++) {
        Player &p = *ps[i];
        const uint8_t *t = d.Teclas[i];
        p.TeclaArriba = &RASTREO[t[0]], p.TeclaAbajo = &RASTREO[t[1]];
        p.TeclaDerecha = &RASTREO[t[2]], p.TeclaIzquierda = &RASTREO[t[3]];
        p.TeclaDisparo = &RASTREO[t[4]], p.TeclaEspecial = &RASTREO[t[5]];
        p.TeclaCambio = &RASTREO[t[6]];
        DaJugador(d.Jugadores[i], p);
    }
    JOY_MAXUP = d.Joy[0], JOY_MAXDOWN = d.Joy[1], JOY_MAXLEFT = d.Joy[2];
    JOY_MAXRIGHT = d.Joy[3], JOY_CENTROX = d.Joy[4], JOY_CENTROY = d.Joy[5];
    ContinuePlayer2 = d.ContinuePlayer2;
    TEMBLOR_PANTALLA = d.Temblor;
    ContadorEntrada = d.ContadorEntrada;
}

// ---- Checksums ------------------------------------------------------------

// FNV-style, eight bytes a step: a frame is hashed in well under a millisecond.
struct Fnv {
    // The 64-bit FNV offset basis and prime; fin folds the hash to 32 bits by xoring its two
    // halves.
    uint64_t h = 14695981039346656037ull;
    void bytes(const void *p, size_t n) {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // Words are read in the machine's own byte order, so a checksum matches only on a
            // machine of the same byte order.
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of a copy of the value; here it is used only with scalars.
    template <class T> void v(T x) { bytes(&x, sizeof x); }
    uint32_t fin() const { return uint32_t(h ^ (h >> 32)); }
};

template <class T> uint32_t Cuenta(T *lista) {
    uint32_t n = 0;
    for (T *p = lista; p; p = p->next) n++;
    return n;
}

void SumaJugador(Fnv &f, const Player &p) {
    f.v(p.x), f.v(p.y), f.v(p.Frame), f.v(p.Vidas), f.v(p.Energia), f.v(p.Puntuacion);
    f.v(p.Dinero), f.v(p.DineroFase), f.v(p.Lanzados), f.v(p.Acertados), f.v(p.Muertos);
    f.v(p.EspecialActual), f.v(p.Proteccion), f.v(p.Explotando);
    for (int32_t m : p.Municion) f.v(m);
    for (const ArmaPlayer &a : p.Armas) f.v(a.Nivel);
    // Satellites are hashed in list order, so the same satellites in another order give a
    // different sum.
    for (const Satelite *s = p.ListaSatelites; s; s = s->next) f.v(s->x), f.v(s->y), f.v(s->Angulo);
}

// Settings the stage reads as it loads are set here; the header's bindings and players wait for
// DemoEmpiezaFase. A timed run also plays fast, with sound and REAL_TIME turned off.
void Prepara(const Demo &d, bool cronometrada) {
    DemoApaga();
    E.modo = ModoDemo::Reproduce;
    E.cronometrada = cronometrada;
    E.deprisa = cronometrada;
    E.demo = d;
    MODO_VIDEO_JUEGO = d.Modo;
    ANTIALIASING = d.Antialiasing;
    INTERLACE = d.Interlace;
    INVULNERABLE = d.Invulnerable;
    if (cronometrada) {
        SONIDO = 0;
        REAL_TIME = 0;
    }
}

} // namespace

uint32_t SumaEstado() {
    Fnv f;
    // Takes width times height bytes of the screen buffer, when there is one.
    if (virtual_) f.bytes(block_pixels(virtual_), size_t(get_x(virtual_)) * get_y(virtual_));
    SumaJugador(f, Player1);
    SumaJugador(f, Player2);
    // Only the low byte of TEMBLOR_PANTALLA goes into the sum.
    f.v(PosMapa), f.v(PosMapaTotal), f.v(GameOver), f.v(uint8_t(TEMBLOR_PANTALLA));
    f.v(Cuenta(ListaEnemigos)), f.v(Cuenta(ListaDisparos)), f.v(Cuenta(ListaDisparosEnemigos));
    f.v(Cuenta(ListaCosas)), f.v(Cuenta(ListaItems)), f.v(Cuenta(ListaDSpecial));
    return f.fin();
}

// Recording begins at the next DemoEmpiezaFase; a semilla of 0 means each stage takes its seed
// from the clock.
void DemoGraba(const char *base, uint32_t semilla, bool deprisa) {
    DemoApaga();
    E.modo = ModoDemo::Graba;
    E.deprisa = deprisa;
    E.base = base;
    E.semilla = semilla;
}

void DemoCargaReproduccion(const char *nombre, bool cronometrada) {
    Demo d;
    CargaDemo(nombre, &d);
    Prepara(d, cronometrada);
}

void DemoReproduceDe(const Demo &d, bool cronometrada) {
    Prepara(d, cronometrada);
}

void DemoApaga() {
    // Resets every field, the attract flags included, and gives input back to the platform; the
    // keyboard handler is given back only by DemoTerminaFase.
    E = Estado{};
    Entrada = &ENTRADA_PLATAFORMA;
}

ModoDemo DemoModo() {
    return E.modo;
}
bool DemoCronometrada() {
    return E.cronometrada;
}
bool DemoDeprisa() {
    return E.deprisa || E.cortada; // the player wants the menu now
}

void DemoAtraccion() {
    E.atraccion = true;
    // The press count is taken as the starting point; any change seen at a frame's end cuts the
    // playback.
    E.pulsaciones = plat::input_presses();
}

bool DemoCortada() {
    return E.cortada;
}
const Demo &DemoActual() {
    return E.demo;
}
uint32_t DemoDesincronia() {
    return E.desincronia;
}
uint32_t DemoFramesJugados() {
    return E.frame;
}
// The time from the first frame's start to the end of the last frame.
double DemoSegundos() {
    return std::chrono::duration<double>(E.t1 - E.t0).count();
}
const std::string &DemoUltimoFichero() {
    return E.fichero;
}

// Seed for games played without a demo; 0 means one from the clock at each stage.
static uint32_t SemillaJuego = 0;

void DemoSemillaJuego(uint32_t semilla) {
    SemillaJuego = semilla;
}

// The main loop's random numbers start from the stage's seed, and no drop,
// wind or lightning is carried over from the stage before.
static void EmpiezaAzar(uint32_t semilla) {
    std::srand(semilla);
    ReiniciaLluvia();
}

void DemoEmpiezaFase(const char *fase) {
    if (E.modo == ModoDemo::Ninguno) {
        EmpiezaAzar(SemillaJuego
                        ? SemillaJuego
                        : uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
        return;
    }
    if (E.modo == ModoDemo::Graba) {
        Demo d{};
        // The seed goes into the header, so playback calls srand with the same value.
        d.Semilla = E.semilla
                        ? E.semilla
                        : uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
        TomaCabecera(d, fase);
        E.demo = std::move(d);
    } else {
        // The header is restored before srand, so the stage starts from the recorded players and
        // bindings.
        DaCabecera(E.demo);
        if (E.cronometrada) ClimaReloj = nullptr; // no flashes: they wait for the retrace
    }
    EmpiezaAzar(E.demo.Semilla);
    E.en_fase = true;
    E.frame = 0;
    E.suma = 0;
    E.desincronia = 0;
    E.pendientes.clear();
    // The handler found here gets the held keys and the pause key, and it is put back when the
    // stage ends.
    E.teclado = plat::keyboard_handler();
    plat::set_keyboard_handler(TecladoDemo);
    Entrada = &ENTRADA_DEMO;
    if (E.modo == ModoDemo::Graba) { // the pointer where the platform has it
        uint16_t b;
        plat::mouse_state(&E.actual.RatonX, &E.actual.RatonY, &b);
    }
}

void DemoFrame() {
    if (!E.en_fase) return;
    // Frames are counted from 1, so frame n of playback uses Frames[n-1].
    if (E.frame == 0) E.t0 = Reloj::now();
    E.frame++;
    FrameDemo &f = E.actual;
    if (E.modo == ModoDemo::Graba) {
        // Queued bytes are sent first, so RASTREO holds this frame's keys before they are sampled.
        SueltaPendientes();
        std::memset(f.Teclas, 0, sizeof f.Teclas);
        // Key k goes to bit k%8 of byte k/8: key 30 is bit 6 of byte 3.
        for (int k = 0; k < 128; k++)
            if (RASTREO[k] && k != TECLA_PAUSA) f.Teclas[k / 8] |= uint8_t(1 << (k % 8));
        plat::mouse_state(&f.RatonX, &f.RatonY, &f.RatonBotones);
        MidePuerto(f);
        E.demo.Frames.push_back(f);
        return;
    }
    if (E.frame <= E.demo.Frames.size()) {
        f = E.demo.Frames[E.frame - 1];
    } else { // the demo is over and the stage is not: Esc ends it
        // The first frame past the recording is the one reported as the desync.
        if (!E.desincronia) E.desincronia = E.frame;
        std::memset(f.Teclas, 0, sizeof f.Teclas);
        // Only bit 1 of byte 0 is set, so key 1 alone is held.
        f.Teclas[0] = 0x02;
    }
    for (int k = 0; k < 128; k++)
        if (k != TECLA_PAUSA) RASTREO[k] = (f.Teclas[k / 8] >> (k % 8)) & 1;
}

bool DemoFinFrame() {
    if (!E.en_fase) return false;
    E.t1 = Reloj::now();
    if (E.modo == ModoDemo::Graba) {
        // The sum is taken after the frame has been played, so playback compares the same moment.
        if (E.frame % CADA_SUMA == 0) E.demo.Sumas.push_back({E.frame, SumaEstado()});
        return false;
    }
    // A press of the player is checked first, so it ends the playback even on a frame whose
    // checksum fails.
    if (E.atraccion && plat::input_presses() != E.pulsaciones) {
        E.cortada = true;
        return true;
    }
    // Once playback has diverged or run out, every later frame end asks the stage to stop.
    if (E.desincronia) return true;
    const auto &sumas = E.demo.Sumas;
    // Sums are in frame order and only the next one is checked, so each is compared once, at its
    // own frame.
    if (E.suma < sumas.size() && sumas[E.suma].Frame == E.frame) {
        if (sumas[E.suma].Suma != SumaEstado()) {
            E.desincronia = E.frame;
            return true;
        }
        E.suma++;
    }
    return false;
}

void DemoTerminaFase() {
    if (!E.en_fase) return;
    E.en_fase = false;
    // The handler and input source are restored before the file is written, so a failed save
    // leaves the platform's own input in place.
    plat::set_keyboard_handler(E.teclado);
    Entrada = &ENTRADA_PLATAFORMA;
    if (E.modo == ModoDemo::Graba) {
        SueltaPendientes();
        E.demo.SumaFinal = SumaEstado();
        // With base "demos/x" and stage "FASE1", this gives "demos/x-FASE1.dem".
        E.fichero = E.base + "-" + E.demo.Fase + ".dem";
        if (!GuardaDemo(E.fichero.c_str(), E.demo)) {
            char msg[300];
            std::snprintf(msg, sizeof msg, "No se puede escribir la demo %s.", E.fichero.c_str());
            GERROR(msg);
        }
        return;
    }
    // The keys the demo held are let go.
    for (int k = 0; k < 128; k++)
        if (k != TECLA_PAUSA) RASTREO[k] = 0;
    // Ended before its recorded end, or in another state.
    if (!E.desincronia && (E.frame != E.demo.Frames.size() || SumaEstado() != E.demo.SumaFinal))
        E.desincronia = E.frame;
}
