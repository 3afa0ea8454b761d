// The game played headless on the generated data set, the way a player goes
// through it. One test per stage, display mode and pilot starts a new game at
// that stage ("-fase") carrying what the player would have bought in the shops
// before it, passes the loading picture, and flies a pilot that fires and
// dodges the enemy shots heading at it (it is not invulnerable; lost lives
// are counted and given back) through the stage, its mothership and the
// statistics screen. Each run reports the stage's length and the mothership
// fight's, the share of the fight with the main body wholly on screen and how
// far its centre travelled, enemies and enemy shots per minute and the lives
// the pilot lost. The pilots differ only in how fast they sweep the screen.
// Every pilot's fight must last 30 to 90 s, against a body wholly on screen for
// at least 80% of it that travels at least 1.5 screen widths; the limits on a
// stage's length are checked on the medians of the three, with the
// progression across stages, by test_progresion. Another
// test visits the presentation, menu, options and code prompt. Frames of the demos' pilot are
// saved in <build>/data-frames/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/demo.h"
#include "flow/main.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/lluvia.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "lib/piloto.h"
#include "graph/block.h"
#include "graph/graph.h"
#include "runtime/keyboard.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, UP = 0x48, DOWN = 0x50, LEFT = 0x4B, RIGHT = 0x4D;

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
    uint32_t espera_hasta = 0, inicio_ms = 0, tick_ms = 0;
    std::vector<std::pair<uint8_t, uint32_t>> soltar; // key, when to release it
    bool fotos = true;                                // frames are saved
    bool jugar = false, en_fase = false, nodriza_vista = false, media_vista = false;
    long frames = 0, nodriza_desde = 0, nodriza_hasta = 0, duracion = -1;
    int16_t pos_inicio = 0;
    long en_mapa = -1;                          // placements waiting at the start
    long enemigos = 0, disparos = 0, vidas = 0; // seen so far
    long disparos_antes = 0;                    // enemy shots before the mothership
    // The fight: frames with the main body's box wholly on screen, and how far
    // its centre went (pixels).
    long entera = 0;
    double recorrido = 0;
    int centro_x = 0, centro_y = 0;
    // Frames saved of the fight: its middle (the body at half its life) and
    // after the first part was destroyed.
    int partes = -1;
    long rota = 0;
    bool media_pelea = false;
};

Partida *g = nullptr;

void guarda(const std::string &name) {
    if (!g->fotos) return;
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

long cuenta(const Enemigo *e) {
    long n = 0;
    for (; e; e = e->next) n++;
    return n;
}

// The parts of a subtree still alive (not wrecks, not broken off).
int vivas(const NodoNodriza *n) {
    int v = 0;
    for (; n; n = n->next) v += (n->Vida > 0) + vivas(n->PrimerHijo);
    return v;
}

// One frame of the fight: is the main body wholly on screen, and how far its
// centre moved since the last frame.
void mide_nodriza() {
    const NodoNodriza *n = ListaNodrizasPantalla->PrimerHijo;
    if (!n || !n->Tipo || !n->Tipo->SprNormal[0]) return;
    const Block *b = n->Tipo->SprNormal[0];
    if (n->x >= 0 && n->y >= 0 && n->x + b->width <= XMAX && n->y + b->height <= YMAX) g->entera++;
    int cx = n->x + b->width / 2, cy = n->y + b->height / 2;
    if (g->frames > g->nodriza_desde)
        g->recorrido += std::hypot(double(cx - g->centro_x), double(cy - g->centro_y));
    g->centro_x = cx;
    g->centro_y = cy;
    int quedan = vivas(n->PrimerHijo);
    if (g->partes >= 0 && quedan < g->partes && !g->rota) g->rota = g->frames + 20;
    g->partes = quedan;
    if (g->frames == g->rota) guarda(g->prefijo + "_nodriza_rota");
    if (!g->media_pelea && n->Vida <= n->Tipo->Vida / 2) {
        g->media_pelea = true;
        guarda(g->prefijo + "_nodriza_media");
    }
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
        g->disparos_antes = g->disparos;
    }
    if (g->nodriza_vista && g->frames == g->nodriza_desde + 200) guarda(g->prefijo + "_nodriza");
    if (g->nodriza_vista && !g->nodriza_hasta && !ListaNodrizasPantalla->PrimerHijo &&
        !ListaNodrizasMapa->PrimerHijo)
        g->nodriza_hasta = g->frames;
    if (g->nodriza_vista && !g->nodriza_hasta) mide_nodriza();
    if (g->nodriza_vista && !g->nodriza_hasta && g->frames == g->nodriza_desde + 1600)
        guarda(g->prefijo + "_nodriza_tarde");
    // Figures: placements come alive, new enemy shots are marked as counted,
    // lost lives are given back so that the run goes on.
    if (g->en_mapa < 0) g->en_mapa = cuenta(ListaEnemigosMapa);
    g->enemigos = g->en_mapa - cuenta(ListaEnemigosMapa);
    for (Disparo *d = ListaDisparosEnemigos; d; d = d->next)
        if (d->NumPlayer != 0xEE) {
            d->NumPlayer = 0xEE;
            g->disparos++;
        }
    if (Player1.Vidas > 0 && Player1.Vidas < 3) {
        g->vidas += 3 - Player1.Vidas;
        Player1.Vidas = 3;
    }
    piloto::vuela(g->frames); // the pilot of the shipped demos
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
    // One pump per presented frame while a stage runs. The clock tick (18.2 a
    // second) is run by hand: by frames during a stage, at 40 frames a second,
    // so that a run repeats exactly; by the wall clock elsewhere.
    // A lightning flash waits for the retrace, pumping as often as the machine
    // allows: those frames are not counted.
    if (ESTA_JUGANDO && g->jugar) {
        if (Lluvia.Rayo) return;
        cuenta_frame();
        if (g->frames * 182 / 400 != (g->frames - 1) * 182 / 400) plat::test::run_tick();
    } else if (plat::ticks_ms() - g->tick_ms >= 55) {
        g->tick_ms = plat::ticks_ms();
        plat::test::run_tick();
    }
    if (g->hecho >= g->pasos.size()) {
        // The script ends at the credits: Esc again until the program ends, in
        // case a busy machine let one press go unseen.
        if (g->soltar.empty() && plat::ticks_ms() >= g->espera_hasta) {
            toca(ESC);
            g->espera_hasta = plat::ticks_ms() + 600;
        }
        return;
    }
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
    // A full high-score table no run's score enters: the game ends straight
    // back at the menu, without the name entry.
    if (FILE *hi = std::fopen((dir / "zoltamires.hi").c_str(), "wb")) {
        for (int i = 0; i < 10; i++) std::fputs("ZZZ 999999999 FASE9 1\n", hi);
        std::fclose(hi);
    }
    return dir.string();
}

// Runs the game program in dir with the script built by `guion`.
std::string corre(const std::string &dir, const std::string &modo,
                  const std::vector<const char *> &extra, const std::function<void()> &guion,
                  int barrido = piloto::BARRIDO) {
    Partida p;
    g = &p;
    p.fotos = barrido == piloto::BARRIDO;
    p.frames_dir = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo;
    fs::create_directories(p.frames_dir);
    p.inicio_ms = plat::ticks_ms();
    guion();
    std::vector<const char *> args = {"ZOLTAM", "-nosound", "-norealtime"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(nullptr);
    plat::test::set_tick_function([] {});
    plat::test::set_pump_hook(hook);
    DemoSemillaJuego(1); // the same course on every run
    piloto::nuevo(barrido);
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
    int barrido; // the pilot's sweep, in frames
};

class DataStage : public testing::TestWithParam<Caso> {};

} // namespace

TEST(DataMenus, PresentationMenuOptionsAndCodePrompt) {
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

TEST_P(DataStage, PlaysFromItsStartToItsStatistics) {
    const Caso c = GetParam();
    std::string nombre = "FASE" + std::to_string(c.fase);
    std::string modo = c.modo320 ? "320x200" : "640x480";
    long duracion = -1, nodriza = -1, enemigos = 0, disparos = 0, vidas = 0, antes = 0, desde = 0;
    long entera = 0;
    double recorrido = 0;
    std::string run = nombre + "_" + modo + "_" + std::to_string(c.barrido);
    corre(
        carpeta(run, c.modo320), modo, {"-fase", nombre.c_str()},
        [&] {
            g->prefijo = "fase" + std::to_string(c.fase);
            paso([] { return num > 0; });
            tecla(ESC);
            linea(0);
            tecla(ENTER);
            paso(en_tienda);
            espera_ms(600);
            if (c.fase == 1) foto("tienda");
            // What the shops before this stage sold it: one missile, one side
            // missile, one homing ball and one sweep each time.
            paso([] { return true; },
                 [&] {
                     for (int s = 0; s < 4; s++) Player1.Municion[s] += c.fase;
                     Player1.Dinero = std::max(0, Player1.Dinero - 225 * c.fase);
                     g->jugar = true;
                 });
            manten(ESC, [] { return !en_tienda(); });
            if (c.fase == 1) {
                espera_ms(150);
                foto("carga");
            }
            // The figures at the frame the statistics come up: a wait counted on
            // the wall clock would add as many frames as the machine's load allows.
            paso(estadisticas, [&] {
                duracion = g->frames;
                nodriza = g->nodriza_hasta - g->nodriza_desde;
                enemigos = g->enemigos;
                disparos = g->disparos;
                antes = g->disparos_antes;
                desde = g->nodriza_desde;
                vidas = g->vidas;
                entera = g->entera;
                recorrido = g->recorrido;
            });
            espera_ms(50);
            paso([] { return true; },
                 [&] {
                     guarda(g->prefijo + "_estadisticas");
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
        },
        c.barrido);
    double min = duracion / 2400.0;
    double entera_pct = 100.0 * entera / std::max(1L, nodriza);
    double anchos = recorrido / (c.modo320 ? 320 : 640);
    char fila[200];
    std::snprintf(fila, sizeof fila, "%d %.1f %.1f %.1f %.1f %ld %.0f %.2f\n", c.fase,
                  duracion / 40.0, nodriza / 40.0, enemigos / min, disparos / min, vidas,
                  entera_pct, anchos);
    std::printf("[ %s ] %s, sweep %d: %.1f s, mothership fight %.1f s (body wholly on screen "
                "%.0f%% of it, its centre travelled %.2f screen widths), %.1f enemies and %.1f "
                "enemy shots a minute (%.1f before the mothership), pilot lost %ld lives\n",
                modo.c_str(), nombre.c_str(), c.barrido, duracion / 40.0, nodriza / 40.0,
                entera_pct, anchos, enemigos / min, disparos / min,
                antes * 2400.0 / std::max(1L, desde), vidas);
    // The figures of each run, for the limits, the progression and the README.
    std::string ritmo = std::string(ZOLTAM_BINARY_DIR) + "/data-frames/" + modo + "/ritmo_" +
                        std::to_string(c.fase) + "_" + std::to_string(c.barrido) + ".txt";
    if (FILE *o = std::fopen(ritmo.c_str(), "w")) {
        std::fputs(fila, o);
        std::fclose(o);
    }
    EXPECT_GT(nodriza, 0) << "the mothership was not brought down";
#ifndef ZOLTAM_SANITIZE
    // Every pilot's fight, however many lives it lost before, is against a
    // body that comes wholly into view and moves so that the ship must follow
    // it, and neither drags nor is over at once. Balance is a property of the
    // release build, not checked under the sanitizers.
    EXPECT_GE(entera_pct, 80) << run << ": the main body stays partly off screen";
    EXPECT_GE(anchos, 1.5) << run << ": the main body hardly moves";
    EXPECT_GE(nodriza / 40.0, 30) << run << ": the mothership falls too soon";
    EXPECT_LE(nodriza / 40.0, 90) << run << ": the mothership fight drags";
#endif
}

std::vector<Caso> casos() {
#ifdef ZOLTAM_SANITIZE
    const std::array<int, 1> barridos = {piloto::BARRIDO}; // no balance checked there
#else
    const auto barridos = piloto::BARRIDOS;
#endif
    std::vector<Caso> v;
    for (int modo320 : {0, 1})
        for (int fase = 1; fase <= 9; fase++)
            for (int barrido : barridos) v.push_back({fase, modo320, barrido});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Stages, DataStage, testing::ValuesIn(casos()),
                         [](const testing::TestParamInfo<Caso> &i) {
                             return "Stage" + std::to_string(i.param.fase) +
                                    (i.param.modo320 ? "_320x200_" : "_640x480_") +
                                    std::to_string(i.param.barrido);
                         });
