// A time demo: the fixture stage played unpaced for a fixed number of frames with
// scripted input, every frame presented to the window's picture. Reports frames
// per second of the main loop (640x480, software renderer under the dummy driver).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "flow/fases.h"
#include "flow/fixture.cpp" // the generated game directory of the game tests
#include "flow/main.h"
#include "flow/menus.h"
#include "game/globales.h"
#include "game/mapa.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"

namespace {

constexpr int FRAMES = 300;
constexpr uint8_t ESC = 0x01, CTRL = 0x1D, LEFT = 0x4B, RIGHT = 0x4D;

int frame = 0;
uint32_t t0 = 0, t1 = 0;

void tecla(uint8_t sc, bool abajo) {
    bool ext = sc == LEFT || sc == RIGHT;
    if (abajo)
        plat::test::press_key(sc, ext);
    else
        plat::test::release_key(sc, ext);
}

// Fire held from the start; the ship sweeps left and right; Esc after FRAMES.
void guion() {
    if (frame == 0) {
        t0 = plat::ticks_ms();
        tecla(CTRL, true);
    }
    if (frame % 60 == 0) tecla(RIGHT, false), tecla(LEFT, true);
    if (frame % 60 == 30) tecla(LEFT, false), tecla(RIGHT, true);
    if (frame == FRAMES) {
        t1 = plat::ticks_ms();
        tecla(ESC, true);
    }
    frame++;
}

void arranca(const std::string &dir) {
    if (chdir(dir.c_str()) != 0) std::abort();
    char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-norealtime", a3[] = "-ParaTitos";
    char *argv[] = {a0, a1, a2, a3, nullptr};
    ArrancaJuego(4, argv);
    CargaMenusInicio(); // a new game's players
    LiberaMenusInicio();
}

// The stage set-up of IniciaFase without the shop and the loading picture.
void carga_fase() {
    MODO = MODO_VIDEO_JUEGO;
    gestiona_modo_video();
    std::strcpy(NombreNodriza, "ninguna.nod");
    NUBES_ACTIVADAS = 1;
    CargaGraphFase(".\\fondos\\fondo.pcx");
    LoadMapa("fase.map", "mierda1");
    SET_VESA();
    freeblock(virtual_);
    virtual_ = newblock(0, 0, XMAX - 1, YMAX - 1);
    abuf = block_pixels(virtual_);
    std::memset(abuf, 0, static_cast<size_t>(XMAX) * YMAX);
}

void BM_TimeDemo(benchmark::State &state) {
    static std::string dir = fx::game_dir();
    arranca(dir);
    long total_frames = 0;
    for (auto _ : state) {
        carga_fase();
        frame = 0;
        fase_frame_hook = guion;
        GestionPrincipal();
        fase_frame_hook = nullptr;
        for (uint8_t sc : {ESC, CTRL, LEFT, RIGHT}) tecla(sc, false);
        plat::pump();
        LiberaGraphFase();
        Player1.Vidas = 3;
        state.SetIterationTime((t1 - t0) / 1000.0);
        total_frames += FRAMES;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(total_frames), benchmark::Counter::kIsRate);
    TerminaJuego();
}

} // namespace

BENCHMARK(BM_TimeDemo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
