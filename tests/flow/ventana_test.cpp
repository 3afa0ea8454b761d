// The window while the game runs: the pointer is captured only while a player
// flies with the mouse and the window has focus, the pause shows in the title,
// Print Screen saves the window's picture, and a key tapped between two frames
// still fires once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "flow/fases.h"
#include "flow/fixture.h"
#include "flow/menus.h"
#include "game/globales.h"
#include "game/player.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, DOWN = 0x50, FUEGO = 0x1D, PAUSA = 0x45, IMPR = 0x37;

bool en_menu() {
    return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO &&
           fx::proporcion_color(224) > 0 && fx::proporcion_color(248) == 0;
}
bool en_tienda() {
    return StructMenus.MenuCompra && fx::proporcion_color(224) > 0;
}
bool volando() {
    return ESTA_JUGANDO && !JUEGO_PAUSA;
}
// Print Screen, a key of the separate block.
void imprime() {
    plat::test::press_key(IMPR, true);
    plat::test::release_key(IMPR, true);
}

std::string lee(const std::string &path) {
    return fx::read_text(path);
}

TEST(GameWindow, PointerTitleScreenshotAndShortTaps) {
    std::string dir = fx::game_dir();
    struct {
        int capturado_menu = -1, capturado_teclado = -1, capturado_raton = -1;
        int capturado_pausa = -1, capturado_sin_foco = -1, capturado_con_foco = -1;
        int capturado_despues = -1;
        std::string titulo_pausa, titulo_juego;
        int16_t lanzados = -1, lanzados_despues = -1;
        bool captura_igual = false, segunda_captura = false;
    } r;
    auto capturado = [] { return plat::test::pointer_captured() ? 1 : 0; };

    fx::Guion g;
    g.cuando([] { return num > 0; }).toca(ESC, 5);
    g.cuando(en_menu).espera(3).haz([&] { r.capturado_menu = capturado(); }).toca(ENTER);
    g.cuando(en_tienda).toca(ESC);
    g.cuando(volando).espera_ms(2500).haz([&] { r.capturado_teclado = capturado(); });

    // Fire pressed and released 1 ms apart, between two frames: one shot.
    g.haz([&] {
        r.lanzados = Player1.Lanzados;
        plat::test::press_key(FUEGO);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        plat::test::release_key(FUEGO);
    });
    g.espera_ms(300).haz([&] { r.lanzados_despues = Player1.Lanzados; });

    g.haz([] { PLAYER1_CONTROLS = 2; }).espera_ms(200).haz([&] {
        r.capturado_raton = capturado();
    });
    g.haz([] { plat::test::window_focus(false); }).espera_ms(100).haz([&] {
        r.capturado_sin_foco = capturado();
    });
    g.haz([] { plat::test::window_focus(true); }).espera_ms(100).haz([&] {
        r.capturado_con_foco = capturado();
    });

    // Paused: the title says so, the pointer is free, and Print Screen saves what
    // the window shows.
    g.toca(PAUSA).cuando([] { return JUEGO_PAUSA != 0; }).espera(5).haz([&] {
        r.titulo_pausa = plat::test::window_title();
        r.capturado_pausa = capturado();
    });
    g.haz(imprime).espera(3).haz([&] {
        r.captura_igual = plat::test::save_window_png((dir + "/ventana.png").c_str()) &&
                          lee(dir + "/zoltam0001.png") == lee(dir + "/ventana.png");
    });
    g.haz(imprime).espera(3).haz([&] {
        struct stat st;
        r.segunda_captura = stat((dir + "/zoltam0002.png").c_str(), &st) == 0;
    });
    g.toca(PAUSA).cuando([] { return JUEGO_PAUSA == 0; }).espera(5).haz([&] {
        r.titulo_juego = plat::test::window_title();
        r.capturado_despues = capturado();
    });
    g.haz([] { PLAYER1_CONTROLS = 0; }).toca(ESC);
    g.cuando(en_menu).espera(3).haz([&] { r.capturado_menu += capturado(); });
    g.toca(DOWN).toca(DOWN).toca(DOWN).toca(ENTER);
    g.cuando([] { return !StructMenus.MenuPrincipal; }).pulsa(ESC);

    fx::corre(dir, {"-nosound", "-ParaTitos"}, g); // paced in real time
    PLAYER1_CONTROLS = 0;
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_EQ(r.capturado_menu, 0); // before and after the stage
    EXPECT_EQ(r.capturado_teclado, 0);
    EXPECT_EQ(r.lanzados_despues, r.lanzados + 1);
    EXPECT_EQ(r.capturado_raton, 1);
    EXPECT_EQ(r.capturado_sin_foco, 0);
    EXPECT_EQ(r.capturado_con_foco, 1);
    EXPECT_EQ(r.titulo_pausa, "ZOLTAMIRES - PAUSA");
    EXPECT_EQ(r.capturado_pausa, 0);
    EXPECT_TRUE(r.captura_igual);
    EXPECT_TRUE(r.segunda_captura);
    EXPECT_EQ(r.titulo_juego, "ZOLTAMIRES");
    EXPECT_EQ(r.capturado_despues, 1);
}

} // namespace
