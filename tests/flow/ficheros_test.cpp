// Options.cfg survives a stop in the middle of its save, and a damaged one never
// keeps the game from starting.
#include <gtest/gtest.h>

#include <string>

#include "flow/fixture.h"
#include "flow/main.h"
#include "game/globales.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"
#include "support/detener.h"

namespace {

const char *const kIniciales = "Control Jugador 1: 0\nControl Jugador 2: 0\n"
                               "Volumen Sonido: 255\nVolumen Musica: 255\n";

TEST(SavedOptions, StopBeforeTheRenameLeavesTheOldFile) {
    std::string dir = fx::temp_dir();
    const std::string viejo = "Control Jugador 1: 1\nControl Jugador 2: 2\n"
                              "Volumen Sonido: 10\nVolumen Musica: 20\n";
    fx::write_text(dir + "/Options.cfg", viejo);
    fx::in_dir(dir, [] {
        PLAYER1_CONTROLS = 2;
        EXPECT_TRUE(detenido_antes_de_renombrar([] { SaveOptions("Options.cfg"); }));
    });
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg"), viejo);
    // Without the stop the new file takes its place whole.
    fx::in_dir(dir, [] { SaveOptions("Options.cfg"); });
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg").substr(0, 21), "Control Jugador 1: 2\n");
    PLAYER1_CONTROLS = 0;
}

// Empty (a save cut between creating and writing), cut short, or garbled: the
// game starts headless to its menu with the initial values for what is missing,
// says so once on standard error, and saves a whole file at the end.
TEST(SavedOptions, DamagedFileStillStartsTheGameToItsMenu) {
    struct Caso {
        std::string texto, guardado;
    } casos[] = {
        {"", kIniciales},
        {"Control Jugador 1: 2\nControl Jug",
         std::string("Control Jugador 1: 2\n") + (kIniciales + 21)},
        {"\x01\xff garbage \n\n Volumen", kIniciales},
    };
    for (const Caso &c : casos) {
        std::string dir = fx::game_dir();
        fx::write_text(dir + "/Options.cfg", c.texto);
        PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
        CambiaVolumenSonido(255);
        CambiaVolumenMusica(255);
        bool menu = false;
        fx::Guion g;
        // Esc held from the first picture: the presentation ends, the start menu
        // comes up and is left at once, the credits are skipped.
        g.cuando([] { return num > 0; }).pulsa(0x01).cuando([&] {
            menu = menu || StructMenus.MenuPrincipal != 0;
            return false;
        });
        testing::internal::CaptureStderr();
        std::string out = fx::corre(dir, {"-nosound", "-norealtime"}, g);
        std::string err = testing::internal::GetCapturedStderr();
        plat::test::release_key(0x01);
        plat::pump();
        EXPECT_TRUE(menu) << c.texto;
        EXPECT_EQ(out, "\nEntering ZOLTAMIRES World...\nThanx for Playing ZOLTAMIRES.\n");
        EXPECT_EQ(err.find("Aviso: el fichero Options.cfg"), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err; // one line
        EXPECT_EQ(fx::read_text(dir + "/Options.cfg"), c.guardado);
    }
}

} // namespace
