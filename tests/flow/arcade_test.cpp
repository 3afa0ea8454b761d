// The arcade additions driven through the real game: the name entry after a game
// with two players, and the attract loop (demo, table, menu) with its way out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "flow/atraccion.h"
#include "flow/demo.h"
#include "flow/fases.h"
#include "flow/fixture.h"
#include "game/globales.h"
#include "game/player.h"
#include "platform/overlay.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, UP = 0x48, DOWN = 0x50, RIGHT = 0x4D, CTRL = 0x1D,
                  F2 = 0x3C, B = 0x30, O = 0x18, SPACE = 0x39;

// The screens read keys once their picture has faded in.
constexpr uint32_t FUNDIDO_MS = 1000;

bool en_menu() {
    return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO &&
           fx::proporcion_color(224) > 0;
}
bool en_tienda() {
    return StructMenus.MenuCompra && fx::proporcion_color(224) > 0;
}
bool jugando() {
    return ESTA_JUGANDO != 0;
}
// The screens' own colours: 253 marks the letter being chosen, 251 the table's title.
bool en_nombre() {
    return !ESTA_JUGANDO && fx::proporcion_color(253) > 0;
}
bool en_tabla() {
    return !ESTA_JUGANDO && !StructMenus.MenuPrincipal && fx::proporcion_color(251) > 0 &&
           fx::proporcion_color(253) == 0;
}
bool demo_en_pantalla() {
    return jugando() && DemoModo() == ModoDemo::Reproduce;
}

// Skips the presentation with Esc once the keyboard handler is in place.
void salta_presentacion(fx::Guion &g) {
    g.cuando([] { return num > 0; }).toca(ESC, 5);
}

bool existe(const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// The attract loop's clock, moved on by the tests half a second a pump, and
// only while the screen named shows: the fades of the other screens pump too.
uint32_t reloj_ms = 0;
uint32_t reloj() {
    return reloj_ms;
}
std::function<bool()> pasa_tiempo(bool (*pantalla)(), std::function<bool()> hasta) {
    return [pantalla, hasta] {
        if (pantalla()) reloj_ms += 500;
        return hasta();
    };
}

} // namespace

// Both players score, the stage is left with Esc: the better score is named
// first (player 2 typing letters), then player 1 with the arrow keys, and both
// are kept in the file, best first, as a two-player game.
TEST(Records, TwoPlayersNameTheirScoresBestFirst) {
    std::string dir = fx::game_dir();
    bool guardado_nombre = false;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(ENTER);
    g.cuando(en_tienda).toca(F2).toca(ESC);
    g.cuando(jugando).espera(10).haz([] {
        Player1.Puntuacion = 500;
        Player2.Puntuacion = 900;
    });
    g.toca(ESC);
    g.cuando(en_nombre).espera_ms(FUNDIDO_MS).haz([&] {
        fx::guarda_frame("nombre");
        guardado_nombre = true;
    });
    g.toca(B).toca(O).toca(B); // the third letter ends it
    g.cuando([] { return !en_nombre(); }).cuando(en_nombre).espera_ms(FUNDIDO_MS);
    g.toca(DOWN).toca(RIGHT).toca(UP).toca(UP).toca(CTRL).toca(ENTER); // "-CA"
    g.cuando(en_tabla).espera_ms(FUNDIDO_MS).haz([] { fx::guarda_frame("records"); }).toca(SPACE);
    g.cuando(en_menu).pulsa(ESC);
    std::string out = fx::corre(dir, {"-nosound", "-norealtime"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_TRUE(guardado_nombre);
    EXPECT_EQ(fx::read_text(dir + "/zoltamires.hi"),
              "# ZOLTAMIRES: nombre, puntos, ultima fase, jugadores\n"
              "BOB 900 FASE1 2\n"
              "-CA 500 FASE1 2\n");
}

// Invulnerable runs score but never enter the table.
TEST(Records, InvulnerableRunsEnterNothing) {
    std::string dir = fx::game_dir();
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(ENTER);
    g.cuando(en_tienda).toca(ESC);
    g.cuando(jugando).espera(10).haz([] { Player1.Puntuacion = 500; }).toca(ESC);
    g.cuando(en_menu).pulsa(ESC);
    fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_FALSE(existe(dir + "/zoltamires.hi"));
}

class Attract : public ::testing::Test {
  protected:
    // A fixture folder with a demo of its first stage where the shipped ones go.
    static void SetUpTestSuite() {
        dir_ = fx::game_dir();
        mkdir((dir_ + "/DEMOS").c_str(), 0755);
        fx::Guion g;
        salta_presentacion(g);
        g.cuando(en_menu).espera(3).toca(ENTER);
        g.cuando(en_tienda).toca(ESC);
        g.cuando(jugando).espera(40).toca(ESC);
        g.cuando(en_menu).pulsa(ESC);
        std::string demos = dir_ + "/DEMOS/640x480";
        fx::corre(dir_, {"-nosound", "-norealtime", "-ParaTitos", "-record", demos.c_str()}, g);
        DemoApaga(); // a new process would start without the recording
        ASSERT_TRUE(existe(dir_ + "/DEMOS/640x480-FASE1.dem"));
        std::remove((dir_ + "/Options.cfg").c_str());
    }
    void SetUp() override { RelojAtraccion = reloj; }
    void TearDown() override {
        RelojAtraccion = plat::ticks_ms;
        fase_frame_hook = nullptr;
    }
    static std::string dir_;
};
std::string Attract::dir_;

// Left alone, the menu plays the demo with its label, then shows the table, then
// comes back as it was: same line selected, same devices, nothing written.
TEST_F(Attract, DemoThenTableThenMenuAsItWas) {
    std::string orden;
    int sel = -1, controles = -1;
    bool quieto = false, etiqueta = false, sin_etiqueta = false;
    uint32_t antes = 0;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).toca(DOWN).haz([&] { antes = reloj_ms; });
    g.cuando(pasa_tiempo(en_menu, [&] {
         return reloj_ms - antes >= ESPERA_ATRACCION_MS - 500;
     })).haz([&] { quieto = en_menu(); });
    g.cuando(pasa_tiempo(en_menu, demo_en_pantalla)).espera(5).haz([&] {
        orden += "demo ";
        etiqueta = plat::detail::overlay_active();
    });
    g.cuando(en_tabla).haz([&] {
        orden += "tabla ";
        fx::guarda_frame("atraccion_tabla");
    });
    g.cuando(pasa_tiempo(en_tabla, en_menu)).haz([&] {
        orden += "menu";
        sin_etiqueta = !plat::detail::overlay_active();
        sel = StructMenus.Seleccion;
        controles = PLAYER1_CONTROLS * 10 + PLAYER2_CONTROLS;
    });
    g.pulsa(ESC);
    int c0 = PLAYER1_CONTROLS * 10 + PLAYER2_CONTROLS;
    fx::corre(dir_, {"-nosound", "-norealtime"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_TRUE(quieto); // half a second short of the wait, the menu still shows
    EXPECT_EQ(orden, "demo tabla menu");
    EXPECT_TRUE(etiqueta);
    EXPECT_TRUE(sin_etiqueta);
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(controles, c0);
    EXPECT_FALSE(existe(dir_ + "/zoltamires.hi"));
}

// A key pressed during the demo ends it within the frame and goes straight to
// the menu; the next turn takes the next stage, whose demo is missing: one
// warning, then the table, which a key also leaves at once.
TEST_F(Attract, AnyPressLeavesAtOnceAndAMissingDemoIsSkipped) {
    static int frames = 0;
    int frames_tras_pulsar = -1;
    bool tabla_tras_demo = false;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(pasa_tiempo(en_menu, demo_en_pantalla)).espera(20).haz([&] {
        frames = 0;
        fase_frame_hook = [] { frames++; };
        plat::test::press_key(SPACE);
    });
    g.cuando([&] {
        if (en_tabla()) tabla_tras_demo = true;
        return en_menu();
    });
    g.haz([&] {
        frames_tras_pulsar = frames;
        plat::test::release_key(SPACE);
    });
    g.cuando(pasa_tiempo(en_menu, en_tabla)).espera_ms(FUNDIDO_MS).toca(SPACE);
    g.cuando(en_menu).pulsa(ESC); // the clock stands still: only the key ended the table
    testing::internal::CaptureStderr();
    fx::corre(dir_, {"-nosound", "-norealtime"}, g);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_LE(frames_tras_pulsar, 1);
    EXPECT_FALSE(tabla_tras_demo);
    size_t aviso = err.find("Aviso: se salta la demo");
    EXPECT_NE(aviso, std::string::npos) << err;
    EXPECT_NE(err.find("640x480-FASE2.dem"), std::string::npos) << err;
    EXPECT_EQ(err.find("Aviso", aviso + 1), std::string::npos) << err;
}

// Closing the window during the demo keeps the player's devices, not the demo's.
TEST_F(Attract, ClosingTheWindowInTheDemoKeepsThePlayersOptions) {
    std::string dir = dir_;
    EXPECT_EXIT(
        {
            RelojAtraccion = reloj;
            fx::Guion g;
            salta_presentacion(g);
            g.cuando(en_menu).haz([] { PLAYER1_CONTROLS = 2; });
            g.cuando(pasa_tiempo(en_menu, demo_en_pantalla)).espera(5).haz([] {
                if (PLAYER1_CONTROLS == 0) plat::test::close_window_request();
            });
            g.cuando([] { return false; });
            fx::corre(dir, {"-nosound", "-norealtime"}, g);
            std::exit(0);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg").substr(0, 21), "Control Jugador 1: 2\n");
    std::remove((dir + "/Options.cfg").c_str());
}
