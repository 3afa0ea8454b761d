// The whole game played headless on the generated data set, the way a player
// goes through it: presentation, menu, options, code prompt, then for every
// stage the shop, the loading picture, the stage flown and fired through from
// its start to the mothership and the statistics screen, the ending, and the
// credits. Each stage's length in frames is reported and kept within one to
// three minutes at 40 frames a second; frames are saved for looking at.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/main.h"
#include "game/globales.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, UP = 0x48, DOWN = 0x50, LEFT = 0x4B, RIGHT = 0x4D,
                  CTRL = 0x1D, ALT = 0x38, RSHIFT = 0x36;

bool extended(uint8_t sc) { return sc == UP || sc == DOWN || sc == LEFT || sc == RIGHT; }

struct Paso {
    std::function<bool()> cond;
    std::function<void()> accion;
};

// What one run records.
struct Partida {
    std::string frames_dir;
    std::vector<Paso> pasos;
    size_t hecho = 0;
    uint32_t espera_hasta = 0;
    std::vector<std::pair<uint8_t, uint32_t>> soltar; // key, when to release it
    // Stage being played: index, frames counted, frames of its statistics.
    int fase = -1;
    long frames = 0;
    bool en_fase = false, nodriza_vista = false, media_vista = false;
    int16_t pos_inicio = 0;
    std::vector<long> duracion;
    std::vector<long> nodriza_frames;
    long nodriza_desde = 0;
    uint32_t inicio_ms = 0;
};

Partida *g = nullptr;

void guarda(const std::string &name) {
    plat::test::save_png((g->frames_dir + "/" + name + ".png").c_str());
}

// A key held long enough for any loop of the game to see it (a loop may pump
// several times between two looks at the keys).
void toca(uint8_t sc) {
    plat::test::press_key(sc, extended(sc));
    g->soltar.push_back({sc, plat::ticks_ms() + 80});
}

bool en_menu() { return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO; }
bool en_tienda() { return StructMenus.MenuCompra != nullptr; }
bool estadisticas() {
    return ESTA_JUGANDO && Player1.Vidas && Player1.y + 66 + 100 <= 0 && g->nodriza_vista;
}

// The pilot: fire held, sweeping left and right, a special weapon now and then.
void piloto() {
    long f = g->frames;
    bool fin = Player1.y < 0;
    if (fin) {
        plat::test::release_key(CTRL);
        plat::test::release_key(LEFT, true);
        plat::test::release_key(RIGHT, true);
        return;
    }
    plat::test::press_key(CTRL);
    bool derecha = (f / 70) % 2 == 0;
    plat::test::press_key(derecha ? RIGHT : LEFT, true);
    plat::test::release_key(derecha ? LEFT : RIGHT, true);
    if (f % 400 == 200) toca(ALT);
    if (f % 900 == 450) toca(RSHIFT);
}

void hook() {
    if (!g) return;
    for (auto it = g->soltar.begin(); it != g->soltar.end();) {
        if (plat::ticks_ms() >= it->second) {
            plat::test::release_key(it->first, extended(it->first));
            it = g->soltar.erase(it);
        } else
            ++it;
    }
    if (plat::ticks_ms() - g->inicio_ms > 1500u * 1000u) {
        std::fprintf(stderr, "the game did not finish in time (step %zu)\n", g->hecho);
        std::_Exit(1);
    }
    // Per-frame accounting while a stage runs (one pump per presented frame).
    if (ESTA_JUGANDO && g->fase >= 0) {
        if (!g->en_fase) {
            g->en_fase = true;
            g->frames = 0;
            g->nodriza_vista = g->media_vista = false;
            g->pos_inicio = PosMapaTotal;
        }
        g->frames++;
        std::string n = "fase" + std::to_string(g->fase + 1);
        if (g->frames == 240) guarda(n + "_inicio");
        if (!g->media_vista && PosMapaTotal <= g->pos_inicio / 2) {
            g->media_vista = true;
            guarda(n + "_medio");
        }
        if (!g->nodriza_vista && ListaNodrizasPantalla && ListaNodrizasPantalla->PrimerHijo) {
            g->nodriza_vista = true;
            g->nodriza_desde = g->frames;
        }
        if (g->nodriza_vista && g->frames == g->nodriza_desde + 200) guarda(n + "_nodriza");
        piloto();
    }
    if (g->hecho >= g->pasos.size()) return;
    if (plat::ticks_ms() < g->espera_hasta) return;
    Paso &p = g->pasos[g->hecho];
    if (p.cond && !p.cond()) return;
    g->hecho++;
    if (p.accion) p.accion();
}

void paso(std::function<bool()> c, std::function<void()> a = {}) {
    g->pasos.push_back({std::move(c), std::move(a)});
}
void espera_ms(uint32_t ms) {
    paso([] { return true; }, [ms] { g->espera_hasta = plat::ticks_ms() + ms; });
}
void tecla(uint8_t sc) {
    paso([] { return true; }, [sc] { toca(sc); });
    espera_ms(120);
}

// Moves the start menu's cursor to a line, one key press at a time, once the
// menu is on screen and reading its keys.
void linea(int n) {
    paso([n] {
        if (!en_menu() || !g->soltar.empty()) return false;
        if (StructMenus.Seleccion == n) return true;
        toca(StructMenus.Seleccion > n ? UP : DOWN);
        // Let the menu see the release before the next press.
        g->espera_hasta = plat::ticks_ms() + 200;
        return false;
    });
    espera_ms(200);
    paso([n] { return en_menu() && StructMenus.Seleccion == n; });
}

std::string juega(const std::string &dir, const std::string &modo) {
    Partida p;
    g = &p;
    p.frames_dir = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo;
    fs::create_directories(p.frames_dir);
    p.inicio_ms = plat::ticks_ms();

    // Presentation, menu, options and the code prompt.
    paso([] { return num > 0; });
    espera_ms(400);
    paso([] { return true; }, [] { guarda("presentacion"); });
    tecla(ESC);
    paso(en_menu);
    espera_ms(900);
    paso([] { return true; }, [] { guarda("menu"); });
    linea(2);
    tecla(ENTER);
    espera_ms(1500);
    paso([] { return true; }, [] { guarda("opciones"); });
    tecla(ESC);
    espera_ms(1500);
    linea(1);
    tecla(ENTER);
    espera_ms(300);
    paso([] { return true; }, [] { guarda("codigo"); });
    tecla(ENTER);
    espera_ms(1500);
    linea(0);
    tecla(ENTER);
    for (int i = 0; i < 9; i++) {
        paso(en_tienda, [i] { g->fase = i; });
        espera_ms(800);
        if (i == 0) paso([] { return true; }, [] { guarda("tienda"); });
        tecla(ESC);
        if (i == 0) {
            espera_ms(150);
            paso([] { return true; }, [] { guarda("carga"); });
        }
        paso(estadisticas);
        espera_ms(50);
        paso([] { return true; }, [i] {
            guarda("fase" + std::to_string(i + 1) + "_estadisticas");
            g->duracion.push_back(g->frames);
            g->nodriza_frames.push_back(g->frames - g->nodriza_desde);
            g->en_fase = false;
            g->fase = -1;
        });
        tecla(ESC);
    }
    // The ending, then out of the menu (the Esc that leaves the menu is still
    // held when the credits start, so they end at once).
    espera_ms(2500);
    paso([] { return true; }, [] { guarda("final"); });
    paso(en_menu);
    espera_ms(500);
    tecla(ESC);

    plat::test::set_pump_hook(hook);
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    EXPECT_EQ(chdir(dir.c_str()), 0);
    const char *args[] = {"ZOLTAM", "-nosound", "-norealtime", "-ParaTitos", nullptr};
    testing::internal::CaptureStdout();
    zoltam_main(4, const_cast<char **>(args));
    std::string out = testing::internal::GetCapturedStdout();
    if (cwd[0] && chdir(cwd) != 0) std::perror("chdir");
    plat::test::set_pump_hook(nullptr);

    EXPECT_EQ(p.hecho, p.pasos.size()) << "the script stopped early";
    EXPECT_EQ(p.duracion.size(), 9u);
    for (size_t i = 0; i < p.duracion.size(); i++) {
        std::printf("[ %s ] FASE%zu: %ld frames (%.1f s at 40 fps), mothership %ld frames\n",
                    modo.c_str(), i + 1, p.duracion[i], p.duracion[i] / 40.0,
                    p.nodriza_frames[i]);
        EXPECT_GE(p.duracion[i], 40 * 60) << "FASE" << i + 1;
        EXPECT_LE(p.duracion[i], 40 * 180) << "FASE" << i + 1;
    }
    g = nullptr;
    return out;
}

} // namespace

TEST(DatosPartida, EveryStagePlaysToItsStatistics640) {
    std::string out = juega(ZOLTAM_GAME_DIR, "640x480");
    EXPECT_NE(out.find("Thanx for Playing ZOLTAMIRES."), std::string::npos);
}

TEST(DatosPartida, EveryStagePlaysToItsStatistics320) {
    // The same game folder with the stages in 320x200.
    fs::path dir = fs::path(ZOLTAM_BINARY_DIR) / "data-game-320";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto &e : fs::directory_iterator(ZOLTAM_GAME_DIR))
        if (e.path().filename() != "kivor.cfg" && e.path().filename() != "Options.cfg")
            fs::create_symlink(e.path(), dir / e.path().filename());
    {
        FILE *in = std::fopen((std::string(ZOLTAM_GAME_DIR) + "/kivor.cfg").c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::string s;
        int c;
        while ((c = std::fgetc(in)) != EOF) s += char(c);
        std::fclose(in);
        size_t at = s.find("x640x480x256");
        ASSERT_NE(at, std::string::npos);
        s.replace(at, 12, "x320x200x256");
        FILE *o = std::fopen((dir / "kivor.cfg").c_str(), "wb");
        std::fwrite(s.data(), 1, s.size(), o);
        std::fclose(o);
    }
    std::string out = juega(dir.string(), "320x200");
    EXPECT_NE(out.find("Thanx for Playing ZOLTAMIRES."), std::string::npos);
}
