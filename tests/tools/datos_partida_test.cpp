// The game played headless on the generated data set, the way a player goes
// through it. One test per stage and display mode starts a new game at that
// stage ("-fase"), passes the shop and the loading picture, flies and fires
// through the stage from its start to the mothership and the statistics
// screen, and reports the stage's length in frames (one to three minutes at 40
// frames a second). Another visits the presentation, menu, options and code
// prompt. Frames are saved in <build>/data-frames/ for looking at.
#include <gtest/gtest.h>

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
#include "platform/platform.h"
#include "platform/testing.h"
#include "graph/block.h"
#include "runtime/keyboard.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, UP = 0x48, DOWN = 0x50, LEFT = 0x4B, RIGHT = 0x4D,
                  CTRL = 0x1D, ALT = 0x38, RSHIFT = 0x36;

bool extended(uint8_t sc) {
    return sc == UP || sc == DOWN || sc == LEFT || sc == RIGHT;
}

struct Paso {
    std::function<bool()> cond;
    std::function<void()> accion;
};

// The script of one run and what it records.
struct Partida {
    std::string frames_dir, prefijo;
    std::vector<Paso> pasos;
    size_t hecho = 0;
    uint32_t espera_hasta = 0, inicio_ms = 0;
    std::vector<std::pair<uint8_t, uint32_t>> soltar; // key, when to release it
    bool jugar = false, en_fase = false, nodriza_vista = false, media_vista = false;
    long frames = 0, nodriza_desde = 0, duracion = -1;
    int16_t pos_inicio = 0;
};

Partida *g = nullptr;

void guarda(const std::string &name) {
    plat::test::save_png((g->frames_dir + "/" + name + ".png").c_str());
}

// A key held long enough for any loop of the game to see it (a loop may pump
// several times between two looks at the keys).
void toca(uint8_t sc, uint32_t ms = 150) {
    plat::test::press_key(sc, extended(sc));
    g->soltar.push_back({sc, plat::ticks_ms() + ms});
}

bool en_menu() {
    return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO;
}
bool en_tienda() {
    return StructMenus.MenuCompra != nullptr;
}
bool estadisticas() {
    if (!ESTA_JUGANDO || !Player1.Vidas || !g->nodriza_vista) return false;
    return Player1.y + Player1.Spr[Player1.Frame]->height + 100 <= 0;
}

// The pilot: fire held, sweeping left and right, a special weapon now and then.
void piloto() {
    long f = g->frames;
    if (Player1.y < 0) { // flying off at the stage end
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

void cuenta_frame() {
    if (!g->en_fase) {
        g->en_fase = true;
        g->pos_inicio = PosMapaTotal;
    }
    g->frames++;
    if (g->frames == 240) guarda(g->prefijo + "_inicio");
    if (!g->media_vista && PosMapaTotal <= g->pos_inicio / 2) {
        g->media_vista = true;
        guarda(g->prefijo + "_medio");
    }
    if (!g->nodriza_vista && ListaNodrizasPantalla && ListaNodrizasPantalla->PrimerHijo) {
        g->nodriza_vista = true;
        g->nodriza_desde = g->frames;
    }
    if (g->nodriza_vista && g->frames == g->nodriza_desde + 200) guarda(g->prefijo + "_nodriza");
    piloto();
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
    if (plat::ticks_ms() - g->inicio_ms > 280u * 1000u) {
        std::fprintf(stderr, "the game did not finish in time (step %zu)\n", g->hecho);
        std::_Exit(1);
    }
    // One pump per presented frame while a stage runs.
    if (ESTA_JUGANDO && g->jugar) cuenta_frame();
    if (g->hecho >= g->pasos.size() || plat::ticks_ms() < g->espera_hasta) return;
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
void tecla(uint8_t sc, uint32_t ms = 150) {
    paso([] { return true; }, [sc, ms] { toca(sc, ms); });
    espera_ms(ms + 50);
}
// Holds a key until the game has acted on it (a key pressed during a fade
// would go unseen).
void manten(uint8_t sc, std::function<bool()> hecho) {
    paso([] { return true; }, [sc] { plat::test::press_key(sc, extended(sc)); });
    paso(std::move(hecho), [sc] { plat::test::release_key(sc, extended(sc)); });
    espera_ms(100);
}
void foto(const std::string &name) {
    paso([] { return true; }, [name] { guarda(name); });
}

// Moves the start menu's cursor to a line, one key press at a time, once the
// menu is on screen and reading its keys.
void linea(int n) {
    paso([n] {
        if (!en_menu() || !g->soltar.empty()) return false;
        if (StructMenus.Seleccion == n) return true;
        toca(StructMenus.Seleccion > n ? UP : DOWN);
        g->espera_hasta = plat::ticks_ms() + 200; // let the menu see the release
        return false;
    });
}

// A game folder of its own for each test (tests run in parallel and the game
// writes Options.cfg where it runs): links to the built files, and a kivor.cfg
// that puts the stages in 320x200 when asked.
std::string carpeta(const std::string &nombre, bool modo320) {
    fs::path dir = fs::path(ZOLTAM_BINARY_DIR) / "data-games" / nombre;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto &e : fs::directory_iterator(ZOLTAM_GAME_DIR)) {
        if (e.path().filename() == "kivor.cfg" || e.path().filename() == "Options.cfg") continue;
        fs::create_symlink(e.path(), dir / e.path().filename());
    }
    FILE *in = std::fopen((std::string(ZOLTAM_GAME_DIR) + "/kivor.cfg").c_str(), "rb");
    std::string s;
    for (int c; in && (c = std::fgetc(in)) != EOF;) s += char(c);
    if (in) std::fclose(in);
    size_t at = s.find("x640x480x256");
    if (modo320 && at != std::string::npos) s.replace(at, 12, "x320x200x256");
    FILE *o = std::fopen((dir / "kivor.cfg").c_str(), "wb");
    if (o) {
        std::fwrite(s.data(), 1, s.size(), o);
        std::fclose(o);
    }
    return dir.string();
}

// Runs the game program in dir with the script built by `guion`.
std::string corre(const std::string &dir, const std::string &modo,
                  const std::vector<const char *> &extra, const std::function<void()> &guion) {
    Partida p;
    g = &p;
    p.frames_dir = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo;
    fs::create_directories(p.frames_dir);
    p.inicio_ms = plat::ticks_ms();
    guion();
    std::vector<const char *> args = {"ZOLTAM", "-nosound", "-norealtime", "-ParaTitos"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(nullptr);
    plat::test::set_pump_hook(hook);
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    EXPECT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    zoltam_main(int(args.size()) - 1, const_cast<char **>(args.data()));
    std::string out = testing::internal::GetCapturedStdout();
    if (cwd[0] && chdir(cwd) != 0) std::perror("chdir");
    plat::test::set_pump_hook(nullptr);
    for (auto &k : p.soltar) plat::test::release_key(k.first, extended(k.first));
    EXPECT_EQ(p.hecho, p.pasos.size()) << "the script stopped early";
    EXPECT_NE(out.find("Thanx for Playing ZOLTAMIRES."), std::string::npos);
    g = nullptr;
    return out;
}

struct Caso {
    int fase;
    int modo320; // 0 or 1 (an int: no padding bytes in the printed parameter)
};

class DatosFase : public testing::TestWithParam<Caso> {};

} // namespace

TEST(DatosMenus, PresentationMenuOptionsAndCodePrompt) {
    corre(carpeta("menus", false), "640x480", {}, [] {
        paso([] { return num > 0; });
        espera_ms(400);
        foto("presentacion");
        tecla(ESC);
        paso(en_menu);
        espera_ms(900);
        foto("menu");
        linea(2);
        tecla(ENTER);
        espera_ms(1500);
        foto("opciones");
        tecla(ESC);
        espera_ms(1500);
        linea(1);
        tecla(ENTER);
        espera_ms(400);
        foto("codigo");
        tecla(ENTER, 400); // an empty code plays nothing
        espera_ms(1500);
        linea(3);
        tecla(ENTER); // out, to the credits
        espera_ms(2500);
        foto("creditos");
        tecla(ESC);
    });
}

TEST_P(DatosFase, PlaysFromItsStartToItsStatistics) {
    const Caso c = GetParam();
    std::string nombre = "FASE" + std::to_string(c.fase);
    std::string modo = c.modo320 ? "320x200" : "640x480";
    long duracion = -1, nodriza = -1;
    corre(carpeta(nombre + "_" + modo, c.modo320), modo, {"-fase", nombre.c_str()}, [&] {
        g->prefijo = "fase" + std::to_string(c.fase);
        paso([] { return num > 0; });
        tecla(ESC);
        linea(0);
        tecla(ENTER);
        paso(en_tienda);
        espera_ms(600);
        if (c.fase == 1) foto("tienda");
        paso([] { return true; }, [] { g->jugar = true; });
        manten(ESC, [] { return !en_tienda(); });
        if (c.fase == 1) {
            espera_ms(150);
            foto("carga");
        }
        paso(estadisticas);
        espera_ms(50);
        paso([] { return true; },
             [&] {
                 guarda(g->prefijo + "_estadisticas");
                 duracion = g->frames;
                 nodriza = g->frames - g->nodriza_desde;
                 g->jugar = false;
             });
        manten(ESC, [] { return !ESTA_JUGANDO; });
        if (c.fase < 9) {
            // The next stage of the chain: leave its shop, then the stage itself.
            paso(en_tienda);
            manten(ESC, [] { return !en_tienda(); });
            paso([] { return ESTA_JUGANDO != 0; });
            espera_ms(200);
            manten(ESC, [] { return !ESTA_JUGANDO; });
        } else {
            espera_ms(2500);
            foto("final");
        }
        paso(en_menu);
        espera_ms(500);
        linea(3);
        tecla(ENTER);
        espera_ms(500);
        tecla(ESC); // the credits
    });
    std::printf("[ %s ] %s: %ld frames (%.1f s at 40 fps), mothership %ld frames\n", modo.c_str(),
                nombre.c_str(), duracion, duracion / 40.0, nodriza);
    EXPECT_GE(duracion, 40 * 60);
    EXPECT_LE(duracion, 40 * 180);
}

INSTANTIATE_TEST_SUITE_P(Fases, DatosFase,
                         testing::Values(Caso{1, 0}, Caso{2, 0}, Caso{3, 0}, Caso{4, 0}, Caso{5, 0},
                                         Caso{6, 0}, Caso{7, 0}, Caso{8, 0}, Caso{9, 0}, Caso{1, 1},
                                         Caso{2, 1}, Caso{3, 1}, Caso{4, 1}, Caso{5, 1}, Caso{6, 1},
                                         Caso{7, 1}, Caso{8, 1}, Caso{9, 1}),
                         [](const testing::TestParamInfo<Caso> &i) {
                             return "Fase" + std::to_string(i.param.fase) +
                                    (i.param.modo320 ? "_320x200" : "_640x480");
                         });
