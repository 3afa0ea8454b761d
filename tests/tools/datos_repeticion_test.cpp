// A headless stage run gives the same figures whatever ran before it in the
// process and however busy the machine is. The run is the stage tests' own:
// unpaced, one pump per frame, the clock tick run by frames and the demos'
// pilot flying, cut short after a fixed number of frames.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/main.h"
#include "flow/menus.h"
#include "game/globales.h"
#include "game/lluvia.h"
#include "game/player.h"
#include "lib/piloto.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t ESC = 0x01;

struct Cifras {
    uint32_t suma = 0; // the frame's pixels and the game state at the last frame
    int32_t puntos = 0;
    long vidas = 0; // lives lost, given back so that the run goes on
};

long frames = 0, hasta = 0;
Cifras cifras;

// Once per pump, and a stage presents each frame in one pump. A lightning
// flash waits for the retrace, pumping as often as the machine allows: those
// pumps are not frames.
void hook() {
    if (!ESTA_JUGANDO || Lluvia.Rayo || frames >= hasta) return;
    frames++;
    if (frames * 182 / 400 != (frames - 1) * 182 / 400) plat::test::run_tick(); // 18.2 Hz
    if (Player1.Vidas > 0 && Player1.Vidas < 3) {
        cifras.vidas += 3 - Player1.Vidas;
        Player1.Vidas = 3;
    }
    if (frames < hasta) {
        piloto::vuela(frames);
        return;
    }
    cifras.suma = SumaEstado();
    cifras.puntos = Player1.Puntuacion;
    piloto::suelta_todo();
    plat::test::press_key(ESC);
}

// A new game's players fly `n` frames of the stage, which Esc then ends.
Cifras juega(const char *fase, long n) {
    frames = 0;
    hasta = n;
    cifras = {};
    CargaMenusInicio();
    LiberaMenusInicio();
    piloto::nuevo();
    JuegaFaseSola(fase);
    plat::test::release_key(ESC);
    plat::pump();
    EXPECT_EQ(frames, n) << fase;
    return cifras;
}

// Busy processes, one more than the machine has cores, until destroyed.
struct Carga {
    std::vector<pid_t> hijos;
    Carga() {
        unsigned n = std::max(2u, std::thread::hardware_concurrency()) + 1;
        for (unsigned i = 0; i < n; i++) {
            pid_t p = fork();
            if (p == 0)
                for (;;) asm volatile("");
            if (p > 0) hijos.push_back(p);
        }
    }
    ~Carga() {
        for (pid_t p : hijos) kill(p, SIGKILL);
        for (pid_t p : hijos) waitpid(p, nullptr, 0);
    }
};

} // namespace

// FASE4 rains. FASE9 before it leaves drops, a lightning generator moved on
// and the guns its pilot picked up; the busy processes stall frames.
TEST(DataRepeatability, AStageGivesTheSameFiguresAfterAnotherAndUnderLoad) {
    fs::path dir = fs::path(ZOLTAM_BINARY_DIR) / "data-games" / "repeticion";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto &e : fs::directory_iterator(ZOLTAM_GAME_DIR))
        if (e.path().filename() != "Options.cfg")
            fs::create_symlink(e.path(), dir / e.path().filename());
    std::string cwd = fs::current_path();
    fs::current_path(dir);
    plat::test::set_tick_function([] {});
    plat::test::set_pump_hook(hook);
    DemoSemillaJuego(1);
    char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-norealtime";
    char *args[] = {a0, a1, a2, nullptr};
    testing::internal::CaptureStdout();
    ArrancaJuego(3, args);

    Cifras sola = juega("FASE4", 2400);
    juega("FASE9", 600);
    Cifras despues;
    {
        Carga carga;
        despues = juega("FASE4", 2400);
    }

    TerminaJuego();
    testing::internal::GetCapturedStdout();
    plat::test::set_pump_hook(nullptr);
    DemoSemillaJuego(0);
    fs::current_path(cwd);
    EXPECT_EQ(sola.suma, despues.suma);
    EXPECT_EQ(sola.puntos, despues.puntos);
    EXPECT_EQ(sola.vidas, despues.vidas);
    EXPECT_GT(sola.puntos, 0); // the pilot met the stage's enemies
}
