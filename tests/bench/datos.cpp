// Benchmarks on the generated data set: from program start to the start menu,
// and loading one stage (background, scripts, map, mothership) in each mode.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "flow/fases.h"
#include "flow/main.h"
#include "game/globales.h"
#include "game/mapa.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/filepak.h"
#include "runtime/keyboard.h"

namespace {

struct EnJuego {
    char antes[4096];
    EnJuego() {
        if (!getcwd(antes, sizeof antes)) antes[0] = 0;
        if (chdir(ZOLTAM_GAME_DIR) != 0) std::perror(ZOLTAM_GAME_DIR);
    }
    ~EnJuego() {
        if (antes[0] && chdir(antes) != 0) std::perror("chdir");
    }
};

std::chrono::steady_clock::time_point g_inicio, g_menu;
int g_estado = 0;

// Holds Esc from the moment the keyboard is read: it skips the presentation,
// and when the start menu shows (the moment measured) it leaves the menu and
// the credits at once.
void hook() {
    bool menu = StructMenus.MenuPrincipal && !ESTA_JUGANDO;
    if (g_estado == 0 && num > 0) {
        plat::test::press_key(0x01);
        g_estado = 1;
    } else if (g_estado == 1 && menu) {
        g_menu = std::chrono::steady_clock::now();
        g_estado = 2;
    }
}

void BM_StartToMenu(benchmark::State &state) {
    EnJuego en;
    const char *args[] = {"ZOLTAM", "-nosound", nullptr};
    for (auto _ : state) {
        g_estado = 0;
        plat::test::set_pump_hook(hook);
        g_inicio = std::chrono::steady_clock::now();
        zoltam_main(2, const_cast<char **>(args));
        plat::test::set_pump_hook(nullptr);
        plat::test::release_key(0x01);
        state.SetIterationTime(std::chrono::duration<double>(g_menu - g_inicio).count());
    }
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StageLoad(benchmark::State &state) {
    EnJuego en;
    if (ActivaFilePak("ZOLTAM.PAK") != 1) {
        state.SkipWithError("no ZOLTAM.PAK in the game folder");
        return;
    }
    MODO = int16_t(state.range(0));
    gestiona_modo_video();
    InitPlayer1(0);
    InitPlayer2(0);
    for (auto _ : state) {
        std::snprintf(NombreNodriza, sizeof NombreNodriza, ".\\MAPAS\\fase9.nod");
        CargaGraphFase(".\\FONDOS\\fondo9.pcx");
        LoadMapa(".\\MAPAS\\fase9.map", "mierda1");
        LiberaGraphFase();
    }
    MODO = 0x101;
    gestiona_modo_video();
}
BENCHMARK(BM_StageLoad)->Arg(0x101)->Arg(0x13)->Unit(benchmark::kMillisecond);

} // namespace
