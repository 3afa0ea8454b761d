// The game program run headless on the fixture game directory, driven by
// scripted keys while its own loops run: what the player sees and what is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "flow/fases.h"
#include "flow/fixture.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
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
bool lee_teclas() {
    return fx::proporcion_color(224) > 0;
}
// The code prompt's paper (248) stays on screen until the menu is drawn again.
bool en_menu() {
    return StructMenus.MenuPrincipal && !StructMenus.MenuCompra && !ESTA_JUGANDO && lee_teclas() &&
           fx::proporcion_color(248) == 0;
}
bool en_tienda() {
    return StructMenus.MenuCompra && lee_teclas();
}
bool jugando() {
    return ESTA_JUGANDO != 0;
}
// Player 1 has flown off the top: the statistics are on screen.
bool estadisticas() {
    return ESTA_JUGANDO && Player1.y + 48 + 100 <= 0;
}

// Skips the presentation with Esc once the keyboard handler is in place.
void salta_presentacion(fx::Guion &g) {
    g.cuando([] { return num > 0; }).toca(ESC, 5);
}

} // namespace

// A new game: menu, shop (one purchase paid, one refused), loading picture, the
// first stage played to its end, statistics closed with Esc and paid once, the
// next stage of the chain; then back to the menu, out, and the credits.
TEST(Game, NewGameThroughShopStageStatisticsAndChain) {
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
    g.cuando([] { return jugando() && Player1.Muertos >= 1 && PosMapaTotal < 400; }).haz([&] {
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
     })
        .espera_ms(3000)
        .haz([&] {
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

// The code prompt: a tenth digit gives up, a code that matches nothing plays
// nothing, and a stage's code starts that stage; the chain then goes on from it.
TEST(Game, CodePromptStartsTheStageOfItsCode) {
    std::string dir = fx::game_dir();
    bool tienda_sin_codigo = false;
    char codigo[10] = "";
    bool siguiente = false;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(DOWN).toca(ENTER);
    for (int i = 0; i < 10; i++) g.toca(static_cast<uint8_t>(0x02 + i % 9)); // ten digits
    g.cuando(en_menu).haz([&] { tienda_sin_codigo = StructMenus.MenuCompra != nullptr; });
    g.toca(ENTER).toca(0x0A).toca(ENTER); // "9": no such stage
    g.cuando(en_menu).haz([&] { tienda_sin_codigo |= StructMenus.MenuCompra != nullptr; });
    g.toca(ENTER).espera(3).haz([] { fx::guarda_frame("codigo"); });
    g.toca(0x0A).toca(0x0A).toca(0x0A).toca(ENTER); // "999": the stage outside the chain
    g.cuando(en_tienda).haz([&] { std::strcpy(codigo, CODIGO_ACTUAL); }).toca(ESC);
    g.cuando(jugando).espera(10).toca(ESC); // abandoned: back to the menu
    g.cuando(en_menu).toca(ENTER).toca(0x03).toca(0x03).toca(0x03).toca(ENTER); // "222"
    g.cuando(en_tienda).toca(ESC);
    // FASE2 played to its end chains to FASE3, which the table lacks: the menu.
    g.cuando(estadisticas).espera(5).toca(ESC);
    g.cuando(en_menu).haz([&] { siguiente = true; }).pulsa(ESC);

    std::string out = fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_FALSE(tienda_sin_codigo);
    EXPECT_STREQ(codigo, "999");
    EXPECT_TRUE(siguiente);
    EXPECT_EQ(out, std::string(SALUDO) + DESPEDIDA);
}

// Player 2 joins with F2, the pause holds the world still, and a lost game goes
// through the game-over sequence and screen back to a fresh menu.
TEST(Game, F2PauseAndLostGame) {
    std::string dir = fx::game_dir();
    // a full high-score table that no score here beats: no name entry after the game
    std::string records;
    for (int i = 0; i < 10; i++) records += "TOP 2147483647 FASE9 1\n";
    fx::write_text(dir + "/zoltamires.hi", records);
    struct {
        int16_t vidas2 = -1;
        int16_t pos_pausa = -1, pos_despues = -1;
        int16_t x_enemigo = 0;
        bool game_over_visto = false, pantalla_muerte = false;
        int16_t vidas1_menu = -1, vidas2_menu = -1;
        uint8_t continua = 1;
        bool otra_tienda = false;
    } r;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(ENTER);
    g.cuando(en_tienda).toca(ESC);
    g.cuando([] { return jugando() && PosMapaTotal < 600; }).toca(F2);
    g.espera(20).haz([&] { r.vidas2 = Player2.Vidas; });
    g.cuando([] { return PosMapa > 60; });
    g.toca(PAUSA).espera(3).haz([&] { r.pos_pausa = PosMapa; }).espera(50).haz([&] {
        r.pos_despues = PosMapa;
    });
    g.toca(PAUSA);
    // Both ships are on their last life and are hit until it is gone, just before
    // the end of the stage: the stage end comes while the game-over sequence
    // runs, and the sequence still ends the stage as a lost one.
    g.cuando([] { return jugando() && PosMapaTotal < 40; });
    g.haz([] { Player1.Vidas = Player2.Vidas = 1; });
    g.cuando([] {
        for (Player *p : {&Player1, &Player2})
            if (p->Vidas && !p->Explotando && !p->Proteccion) QuitaEnergiaPlayer(p, 200);
        return GameOver != 0;
    });
    g.cuando([&] {
         return fx::proporcion_color(61) > 0.01; // the game-over picture over the stage
     }).haz([&] {
        r.game_over_visto = true;
        fx::guarda_frame("game_over");
    });
    g.cuando([&] { return fx::proporcion_color(fx::color_pantalla("gameove2")) > 0.5; }).haz([&] {
        r.pantalla_muerte = true;
    });
    g.cuando([] { return PosMapaTotal == 0; });
    g.cuando(en_menu).haz([&] {
        r.vidas1_menu = Player1.Vidas;
        r.vidas2_menu = Player2.Vidas;
        r.continua = ContinuePlayer2;
        r.otra_tienda = std::strcmp(CODIGO_ACTUAL, "111") != 0;
    });
    g.pulsa(ESC);

    // Paced at 40 frames a second, so that keys held for a while meet the stage.
    std::string out = fx::corre(dir, {"-nosound"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_EQ(r.vidas2, 3);
    EXPECT_GT(r.pos_pausa, 0);
    EXPECT_EQ(r.pos_despues, r.pos_pausa);
    EXPECT_TRUE(r.game_over_visto);
    EXPECT_TRUE(r.pantalla_muerte);
    EXPECT_EQ(r.vidas1_menu, 3);
    EXPECT_EQ(r.vidas2_menu, 0);
    EXPECT_EQ(r.continua, 0);
    EXPECT_FALSE(r.otra_tienda); // a lost stage does not chain
    EXPECT_EQ(out, std::string(SALUDO) + DESPEDIDA);
}

// Devices and volumes changed on the options screen are in Options.cfg after the
// program ends, and are read back at the next start.
TEST(Game, OptionsAreWrittenWhenTheProgramEnds) {
    std::string dir = fx::game_dir();
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(DOWN).toca(DOWN).toca(ENTER);
    // The volume bars (colour 100) are drawn by the options screen's key loop.
    g.cuando([] { return fx::proporcion_color(100) > 0; }).espera(5);
    g.toca(RIGHT);                      // player 1: joystick
    g.toca(DOWN).toca(RIGHT);           // player 2: the joystick is taken, so the mouse
    g.toca(DOWN).toca(LEFT);            // effects 255 -> 245
    g.toca(DOWN).toca(LEFT).toca(LEFT); // music 255 -> 235
    g.espera(3).haz([] { fx::guarda_frame("opciones"); });
    g.toca(ESC);
    g.cuando(en_menu).pulsa(ESC);
    std::string out = fx::corre(dir, {"-nosound", "-norealtime"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg"),
              "Control Jugador 1: 1\nControl Jugador 2: 2\nVolumen Sonido: 245\n"
              "Volumen Musica: 235\n");

    // The next run starts with them.
    fx::Guion g2;
    int32_t c1 = -1, c2 = -1;
    uint8_t vs = 0, vm = 0;
    salta_presentacion(g2);
    g2.cuando(en_menu).haz([&] {
        c1 = PLAYER1_CONTROLS;
        c2 = PLAYER2_CONTROLS;
        vs = VOLUMEN_SONIDO;
        vm = VOLUMEN_MUSICA;
    });
    g2.pulsa(ESC);
    fx::corre(dir, {"-nosound", "-norealtime"}, g2);
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(c2, 2);
    EXPECT_EQ(vs, 245);
    EXPECT_EQ(vm, 235);
    PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
    CambiaVolumenSonido(255);
    CambiaVolumenMusica(255);
}

// A shake lasts 50 frames, displaced and normal in turn from a displaced one; a
// displaced frame shows the picture 4 rows up with black rows below it.
TEST(Game, ShakeAlternatesDisplacedFramesWithBlackBottomRows) {
    std::string dir = fx::game_dir();
    static std::vector<int> marcas; // per frame: 1 displaced, 0 normal
    static int frames_con_temblor = 0;
    static bool pedido = false;
    marcas.clear();
    frames_con_temblor = 0;
    pedido = false;
    // Asked between two frames, as a special weapon would during a frame.
    fase_frame_hook = [] {
        if (!pedido) {
            if (PosMapaTotal < 500) {
                pedido = true;
                TEMBLOR_PANTALLA = 1;
            }
            return;
        }
        if (marcas.size() >= 60) return;
        const uint8_t *v = plat::video_memory();
        int w = plat::video_width(), h = plat::video_height();
        bool negras = true;
        for (long i = static_cast<long>(w) * (h - 4); i < static_cast<long>(w) * h; i++)
            negras &= v[i] == 0;
        marcas.push_back(negras ? 1 : 0);
        frames_con_temblor += TEMBLOR_PANTALLA ? 1 : 0;
    };
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(ENTER);
    g.cuando(en_tienda).toca(ESC);
    g.cuando([] { return marcas.size() >= 60; }).toca(ESC);
    g.cuando(en_menu).pulsa(ESC);
    fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos"}, g);
    fase_frame_hook = nullptr;

    ASSERT_EQ(marcas.size(), 60u);
    for (int i = 0; i < 50; i++) EXPECT_EQ(marcas[i], i % 2 == 0 ? 1 : 0) << "frame " << i;
    for (int i = 50; i < 60; i++) EXPECT_EQ(marcas[i], 0) << "frame " << i;
    EXPECT_EQ(frames_con_temblor, 49); // cleared on the 50th, which still shakes
}

// Closing the window ends the program at once, keeping the options changed.
TEST(GameDeathTest, ClosingTheWindowEndsTheProgramAndKeepsTheOptions) {
    std::string dir = fx::game_dir();
    EXPECT_EXIT(
        {
            fx::Guion g;
            salta_presentacion(g);
            g.cuando(en_menu).espera(3).haz([] {
                PLAYER1_CONTROLS = 2;
                plat::test::close_window_request();
            });
            g.cuando([] { return false; });
            fx::corre(dir, {"-nosound", "-norealtime"}, g);
            std::exit(0);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg"),
              "Control Jugador 1: 2\nControl Jugador 2: 0\nVolumen Sonido: 255\n"
              "Volumen Musica: 255\n");
}

// "-fase" with a code: "play" starts that stage; the last stage of the chain ends
// with the ending picture, then the menu.
TEST(Game, LastStageByCodeEndsWithTheEnding) {
    std::string dir = fx::game_dir();
    char codigo[10] = "";
    bool final_visto = false, menu = false;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).espera(3).toca(ENTER);
    g.cuando(en_tienda).haz([&] { std::strcpy(codigo, CODIGO_ACTUAL); }).toca(ESC);
    g.cuando(estadisticas).espera(5).toca(ESC);
    g.cuando([] { return fx::proporcion_color(fx::color_pantalla("ganas")) > 0.5; }).haz([&] {
        final_visto = true;
    });
    g.cuando(en_menu).haz([&] { menu = true; }).pulsa(ESC);
    std::string out = fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos", "-fase", "9999"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_STREQ(codigo, "9999");
    EXPECT_TRUE(final_visto);
    EXPECT_TRUE(menu);
    EXPECT_EQ(out, std::string(SALUDO) + DESPEDIDA);
}

// With 320x200 stages the menus and the shop still run in 640x480; only the stage
// switches the display, and the menus get their mode back afterwards.
TEST(Game, StagesIn320x200MenusIn640x480) {
    std::string dir = fx::game_dir();
    fx::write_text(dir + "/kivor.cfg", fx::kivor_cfg("x320x200x256"));
    int menu_w = 0, tienda_w = 0, fase_w = 0, fase_xmax = 0, vuelta_w = 0;
    fx::Guion g;
    salta_presentacion(g);
    g.cuando(en_menu).haz([&] { menu_w = plat::video_width(); }).espera(3).toca(ENTER);
    g.cuando(en_tienda).haz([&] { tienda_w = plat::video_width(); }).toca(ESC);
    g.cuando([] { return jugando() && PosMapaTotal < 300; }).haz([&] {
        fase_w = plat::video_width();
        fase_xmax = XMAX;
        fx::guarda_frame("fase_320x200");
    });
    g.toca(ESC);
    g.cuando(en_menu).haz([&] { vuelta_w = plat::video_width(); }).pulsa(ESC);
    fx::corre(dir, {"-nosound", "-norealtime", "-ParaTitos"}, g);
    EXPECT_EQ(g.hechos(), g.total());
    EXPECT_EQ(menu_w, 640);
    EXPECT_EQ(tienda_w, 640);
    EXPECT_EQ(fase_w, 320);
    EXPECT_EQ(fase_xmax, 320);
    EXPECT_EQ(vuelta_w, 640);
}
