// The game program run headless on the fixture game directory, driven by
// scripted keys while its own loops run: what the player sees and what is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "flow/fixture.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "runtime/keyboard.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

namespace {

constexpr uint8_t ESC = 0x01, ENTER = 0x1C, UP = 0x48, DOWN = 0x50, LEFT = 0x4B, RIGHT = 0x4D,
                  CTRL = 0x1D, F2 = 0x3C, PAUSA = 0x45;
const char *const SALUDO = "\nEntering ZOLTAMIRES World...\n";
const char *const DESPEDIDA = "Thanx for Playing ZOLTAMIRES.\n";

// The highlight and the cursors are drawn in colour 224 only by the screens'
// key loops, so seeing it means the screen is reading keys (its fade is over).
bool lee_teclas() { return fx::proporcion_color(224) > 0; }
bool en_menu() {
    return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO && lee_teclas();
}
bool en_tienda() { return StructMenus.MenuCompra && lee_teclas(); }
bool jugando() { return ESTA_JUGANDO != 0; }
// Player 1 has flown off the top: the statistics are on screen.
bool estadisticas() { return ESTA_JUGANDO && Player1.y + 48 + 100 <= 0; }

// Skips the presentation with Esc once the keyboard handler is in place.
void salta_presentacion(fx::Guion &g) { g.cuando([] { return num > 0; }).toca(ESC, 5); }

} // namespace

// A new game: menu, shop (one purchase paid, one refused), loading picture, the
// first stage played to its end, statistics closed with Esc and paid once, the
// next stage of the chain; then back to the menu, out, and the credits.
TEST(Partida, NewGameThroughShopStageStatisticsAndChain) {
    std::string dir = fx::game_dir();
    struct {
        int32_t dinero_compra = -1, municion0 = -1, vidas = -1;
        bool carga_vista = false, fase_vista = false;
        int32_t dinero_antes = -1, dinero_fase = -1, muertos = -1;
        int32_t dinero_tienda2 = -1;
        char codigo2[10] = "";
        int32_t mem_tienda1 = -1, mem_tienda2 = -1;
        bool creditos = false;
    } r;

    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(5).haz([] { fx::guarda_frame("menu"); }).toca(ENTER);
    // Shop of the first stage.
    g.cuando(en_tienda).espera(3).haz([&] { r.mem_tienda1 = MemUsed; });
    g.toca(CTRL); // item 0, 15 of 500
    for (int i = 0; i < 6; i++) g.toca(DOWN);
    g.toca(CTRL).espera(3); // an extra life, 2500: refused
    g.haz([&] {
        r.dinero_compra = Player1.Dinero;
        r.municion0 = Player1.Municion[0];
        r.vidas = Player1.Vidas;
        fx::guarda_frame("tienda");
    });
    g.toca(ESC);
    // The loading picture stays while the palette fades out.
    g.cuando([&] {
        if (fx::proporcion_color(fx::color_pantalla("mcarga")) > 0.5) r.carga_vista = true;
        return jugando();
    });
    g.pulsa(CTRL); // fire all along the stage
    g.cuando([] { return jugando() && Player1.Muertos >= 1 && PosMapaTotal < 400; })
        .haz([&] {
            r.fase_vista = true;
            fx::guarda_frame("fase");
        });
    g.cuando(estadisticas).espera(5).haz([&] {
        r.dinero_antes = Player1.Dinero;
        r.dinero_fase = Player1.DineroFase;
        r.muertos = Player1.Muertos;
        fx::guarda_frame("estadisticas");
    });
    g.suelta(CTRL).toca(ESC, 6);
    // The next stage of the chain starts with its shop.
    g.cuando(en_tienda).espera(3).haz([&] {
        r.dinero_tienda2 = Player1.Dinero;
        std::strcpy(r.codigo2, CODIGO_ACTUAL);
        r.mem_tienda2 = MemUsed;
    });
    g.toca(ESC).cuando(jugando).espera(10).toca(ESC); // abandoned
    // Out through the menu's last line, so that no Esc is held when the credits start.
    g.cuando(en_menu).espera(3).toca(DOWN).toca(DOWN).toca(DOWN).toca(ENTER);
    // Credits: a while of scrolling, then Esc.
    g.cuando([] {
         return !StructMenus.MenuPrincipal && fx::proporcion_color(fx::color_pantalla("pe")) > 0.3;
     }).espera_ms(3000).haz([&] {
        r.creditos = true;
        fx::guarda_frame("creditos");
    });
    g.pulsa(ESC); // held to the end

    std::string out = fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos"}, g);

    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_EQ(out, std::string(SALUDO) + DESPEDIDA);
    EXPECT_EQ(r.dinero_compra, 485);
    EXPECT_EQ(r.municion0, 4);
    EXPECT_EQ(r.vidas, 3);
    EXPECT_TRUE(r.carga_vista);
    EXPECT_TRUE(r.fase_vista);
    EXPECT_EQ(r.muertos, 3);
    EXPECT_GT(r.dinero_fase, 0);
    EXPECT_EQ(r.dinero_tienda2, r.dinero_antes + r.dinero_fase); // paid once
    EXPECT_STREQ(r.codigo2, "222");
    EXPECT_EQ(r.mem_tienda2, r.mem_tienda1); // the stage gave back all it took
    EXPECT_TRUE(r.creditos);
}
