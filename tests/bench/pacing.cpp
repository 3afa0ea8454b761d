// The fixture stage played in real time for 10 s: the intervals between the
// window's presentations, in ms (40 frames a second gives 25).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

namespace {

constexpr uint8_t ESC = 0x01, LEFT = 0x4B, RIGHT = 0x4D;

int frame = 0;
uint32_t fin_ms = 0;

void tecla(uint8_t sc, bool abajo) {
    bool ext = sc == LEFT || sc == RIGHT;
    if (abajo)
        plat::test::press_key(sc, ext);
    else
        plat::test::release_key(sc, ext);
}

// The ship sweeps left and right; Esc after 10 s.
void guion() {
    if (frame == 0) fin_ms = plat::ticks_ms() + 10000;
    if (frame % 60 == 0) tecla(RIGHT, false), tecla(LEFT, true);
    if (frame % 60 == 30) tecla(LEFT, false), tecla(RIGHT, true);
    if (plat::ticks_ms() >= fin_ms) tecla(ESC, true);
    frame++;
}

// The stage set-up of a game without the shop and the loading picture.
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

double percentil(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[size_t(p / 100 * double(v.size() - 1) + 0.5)];
}

void BM_RealTimePacing(benchmark::State &state) {
    static std::string dir = fx::game_dir();
    if (chdir(dir.c_str()) != 0) std::abort();
    char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-ParaTitos";
    char *argv[] = {a0, a1, a2, nullptr};
    ArrancaJuego(3, argv);
    CargaMenusInicio(); // a new game's players
    LiberaMenusInicio();
    std::vector<double> iv;
    for (auto _ : state) {
        carga_fase();
        frame = 0;
        REAL_TIME = 1;
        fase_frame_hook = guion;
        plat::test::record_presentations();
        GestionPrincipal();
        std::vector<double> p = plat::test::presentations();
        fase_frame_hook = nullptr;
        // the stage's closing fade is not play
        for (size_t i = 1; i < p.size() && p[i] < p[0] + 10000; ++i) iv.push_back(p[i] - p[i - 1]);
        for (uint8_t sc : {ESC, LEFT, RIGHT}) tecla(sc, false);
        plat::pump();
        LiberaGraphFase();
        Player1.Vidas = 3;
    }
    state.counters["p5_ms"] = percentil(iv, 5);
    state.counters["p50_ms"] = percentil(iv, 50);
    state.counters["p95_ms"] = percentil(iv, 95);
    state.counters["frames"] = double(iv.size());
    TerminaJuego();
}

} // namespace

BENCHMARK(BM_RealTimePacing)->Iterations(1)->Unit(benchmark::kSecond);
