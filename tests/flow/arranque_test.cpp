// Start-up: configuration files, command line, tables, and the program run
// from an empty directory and from a fixture game directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "flow/fixture.h"
#include "flow/main.h"
#include "game/globales.h"
#include "game/player.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"
#include "runtime/sound.h"
#include "support/fatal.h"
#include "game/globales.h"
#include "flow/menus.h"

namespace {

std::string tmpdir() {
    return fx::temp_dir();
}

// Runs LeeConfiguracion in the folder; returns the fatal message, or "" when read.
std::string lee_cfg_en(const std::string &dir) {
    std::string err;
    // With a TrapFatal in scope, a fatal error reaches the catch below as a FatalError carrying
    // the message. The test process keeps running, whereas the death tests further down, which
    // have no trap, see the program exit with code 1.
    fx::in_dir(dir, [&] {
        TrapFatal trap;
        try {
            LeeConfiguracion("kivor.cfg");
        } catch (const FatalError &e) {
            err = e.what();
        }
    });
    // An empty string means the read finished without a fatal error. The globals then hold what
    // was read.
    return err;
}

// The same over the text as kivor.cfg.
std::string lee_cfg(const std::string &text) {
    std::string dir = tmpdir();
    // The text goes into the folder as kivor.cfg, then is read from there through lee_cfg_en.
    fx::write_text(dir + "/kivor.cfg", text);
    return lee_cfg_en(dir);
}

// Replaces only the first occurrence of a. If a is absent, a non-fatal failure naming a is
// recorded and s comes back unchanged, so a case cannot pass on unedited fixture text.
std::string reemplaza(std::string s, const std::string &a, const std::string &b) {
    size_t p = s.find(a);
    EXPECT_NE(p, std::string::npos) << a;
    if (p != std::string::npos) s.replace(p, a.size(), b);
    return s;
}

// The program in the directory, its standard output into a file.
void corre_juego(const std::string &dir, const std::string &out) {
    // This runs in the EXPECT_EXIT child. Exit code 9 marks a failed setup, apart from the 1 that
    // the game's fatal errors give. Standard output goes to a file so the parent can read it once
    // the child has ended.
    if (chdir(dir.c_str()) != 0) std::exit(9);
    if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
    char prog[] = "ZOLTAM";
    char *argv[] = {prog, nullptr};
    // zoltam_main's return becomes the child's exit code, which EXPECT_EXIT compares.
    std::exit(zoltam_main(1, argv));
}

} // namespace

TEST(Configuration, ReadsEveryLineIntoItsGlobal) {
    // The mode text passed to the fixture becomes a numeric code in MODO_VIDEO_JUEGO. The default
    // text read below uses x640x480x256, which gives 0x101.
    ASSERT_EQ(lee_cfg(fx::kivor_cfg("x320x200x256")), "");
    EXPECT_EQ(MODO_VIDEO_JUEGO, 0x13);
    EXPECT_EQ(INTERLACE, 0);
    EXPECT_EQ(JOY_MAXDOWN, 900);
    EXPECT_EQ(JOY_CENTROY, 450);
    // Each key line becomes a pointer into RASTREO at the number written in the file, so a
    // player's field reads that key's state directly.
    EXPECT_EQ(Player1.TeclaArriba, &RASTREO[72]);
    EXPECT_EQ(Player1.TeclaDerecha, &RASTREO[77]); // right comes before left
    EXPECT_EQ(Player1.TeclaIzquierda, &RASTREO[75]);
    EXPECT_EQ(Player1.TeclaCambio, &RASTREO[57]);
    EXPECT_EQ(Player2.TeclaDisparo, &RASTREO[16]);
    EXPECT_EQ(Player2.TeclaCambio, &RASTREO[19]);

    // Any white space, also none, where the file has a blank; YES only in capitals.
    std::string apretado = reemplaza(fx::kivor_cfg(), "Interlace: NO", "Interlace:YES");
    apretado = reemplaza(apretado, "AntiAliasing: NO", "AntiAliasing:\n\n  yes");
    apretado = reemplaza(apretado, "JOY_MAXUP: 10", "JOY_MAXUP:-7");
    ASSERT_EQ(lee_cfg(apretado), "");
    EXPECT_EQ(MODO_VIDEO_JUEGO, 0x101);
    EXPECT_EQ(INTERLACE, 1);
    // The lower-case yes is still read past the white space, but only YES in capitals sets the
    // flag, so this stays 0.
    EXPECT_EQ(ANTIALIASING, 0);
    EXPECT_EQ(JOY_MAXUP, -7);
}

TEST(Configuration, RejectsWhatDoesNotFit) {
    // The game never writes the file: each message about its text names the file
    // and sends the player to the setup program.
    const std::string arregla = " Ejecute setup para repararlo.";
    // Each case pairs a whole file text with the exact fatal message. Only the video mode message
    // lacks the file name and the advice to run setup. A number too long for its type counts as no
    // number. A missing or renamed key names the key that was expected next. An empty file fails
    // on the first key.
    struct Caso {
        std::string texto;
        std::string mensaje;
    } casos[] = {
        {reemplaza(fx::kivor_cfg(), "x640x480x256", "x1024x768x256"), "Modo de Video Incorrecto."},
        {reemplaza(fx::kivor_cfg(), "P1FIRE: 29", "P1FIRE: 128"),
         "Tecla incorrecta en kivor.cfg (P1FIRE: 128): debe estar entre 0 y 127." + arregla},
        {reemplaza(fx::kivor_cfg(), "P2UP: 17", "P2UP: -1"),
         "Tecla incorrecta en kivor.cfg (P2UP: -1): debe estar entre 0 y 127." + arregla},
        {reemplaza(fx::kivor_cfg(), "P2LEFT: 30", "P2LEFT: 99999999999"),
         "Error en el fichero kivor.cfg: se esperaba un numero tras \"P2LEFT:\"." + arregla},
        {reemplaza(fx::kivor_cfg(), "JOY_CENTROX", "JOY_CENTRO_X"),
         "Error en el fichero kivor.cfg: se esperaba \"JOY_CENTROX:\"." + arregla},
        {fx::kivor_cfg().substr(0, fx::kivor_cfg().find("P2CHANGESPECIAL")),
         "Error en el fichero kivor.cfg: se esperaba \"P2CHANGESPECIAL:\"." + arregla},
        {"Video Mode: " + std::string(60, 'x'),
         "Error en el fichero kivor.cfg: valor de \"Video Mode:\" demasiado largo (maximo 51 "
         "caracteres)." +
             arregla},
        {"", "Error en el fichero kivor.cfg: se esperaba \"Video Mode:\"." + arregla},
    };
    for (auto &c : casos) EXPECT_EQ(lee_cfg(c.texto), c.mensaje);
    // 2 << 20 is 2,097,152 bytes of 'V'. That text does not start with "Video Mode:", yet the
    // message is about size, so the size is checked before any key is matched.
    EXPECT_EQ(lee_cfg(std::string(2 << 20, 'V')),
              "Error en el fichero kivor.cfg: el fichero es demasiado grande." + arregla);

    std::string dir = tmpdir();
    // Removing the file makes sure the folder holds no kivor.cfg, whatever an earlier call left
    // there. This leads to the plain missing-file message, which carries no file name or setup
    // advice.
    std::filesystem::remove(dir + "/kivor.cfg");
    EXPECT_EQ(lee_cfg_en(dir), "Falta el fichero de Configuracion.");
    // A directory under the file's name gets its own message, not the missing-file one.
    std::filesystem::create_directory(dir + "/kivor.cfg");
    EXPECT_EQ(lee_cfg_en(dir),
              "Error en el fichero kivor.cfg: es un directorio, no un fichero." + arregla);
    // The directory is removed so that nothing named kivor.cfg stays behind.
    std::filesystem::remove(dir + "/kivor.cfg");
}

TEST(Options, SaveAndLoadKeepDevicesAndVolumes) {
    std::string dir = tmpdir();
    fx::in_dir(dir, [&] {
        PLAYER1_CONTROLS = 0;
        PLAYER2_CONTROLS = 0;
        CambiaVolumenSonido(255);
        CambiaVolumenMusica(255);
        // The missing file is checked right after the globals are set, so an unchanged value shows
        // that nothing was touched.
        LoadOptions("Options.cfg"); // missing: nothing changes
        EXPECT_EQ(PLAYER1_CONTROLS, 0);
        EXPECT_EQ(VOLUMEN_SONIDO, 255);

        PLAYER1_CONTROLS = 2;
        PLAYER2_CONTROLS = 1;
        CambiaVolumenSonido(40);
        CambiaVolumenMusica(0);
        // Lines are written in a fixed order, each with a colon, a blank and the value.
        SaveOptions("Options.cfg");
        EXPECT_EQ(fx::read_text("Options.cfg"), "Control Jugador 1: 2\nControl Jugador 2: 1\n"
                                                "Volumen Sonido: 40\nVolumen Musica: 0\n");
        PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
        CambiaVolumenSonido(255);
        CambiaVolumenMusica(255);
        // The globals are reset first, so the values read back can only come from the file.
        LoadOptions("Options.cfg");
        EXPECT_EQ(PLAYER1_CONTROLS, 2);
        EXPECT_EQ(PLAYER2_CONTROLS, 1);
        EXPECT_EQ(VOLUMEN_SONIDO, 40);
        EXPECT_EQ(VOLUMEN_MUSICA, 0);

        // Devices are stored as read, whatever they are, and written back the
        // same; volumes keep their low 8 bits.
        struct Caso {
            // The pairs reach both ends of int32_t and values outside 0 to 2, and each is expected
            // back unchanged.
            int32_t c1, c2;
        } casos[] = {{7, -1}, {3, 2}, {0, 2147483647}, {-2147483647 - 1, 1}};
        for (const Caso &c : casos) {
            std::string texto = "Control Jugador 1: " + std::to_string(c.c1) +
                                "\nControl Jugador 2: " + std::to_string(c.c2) + "\n";
            // Volumes keep their low 8 bits: 300 is 256 + 44, which gives 44, and -1 gives 255.
            fx::write_text("Options.cfg", texto + "Volumen Sonido: 300\nVolumen Musica: -1\n");
            LoadOptions("Options.cfg");
            EXPECT_EQ(PLAYER1_CONTROLS, c.c1);
            EXPECT_EQ(PLAYER2_CONTROLS, c.c2);
            EXPECT_EQ(VOLUMEN_SONIDO, 44);
            EXPECT_EQ(VOLUMEN_MUSICA, 255);
            // Saving writes the stored device values exactly as they were read, so the first two
            // lines match the input text.
            SaveOptions("Options.cfg");
            EXPECT_EQ(fx::read_text("Options.cfg"),
                      texto + "Volumen Sonido: 44\nVolumen Musica: 255\n");
        }

        // Read as far as it is whole; the rest keeps its value, with one warning.
        PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
        CambiaVolumenSonido(255);
        // Here the second line is the sound volume where "Control Jugador 2:" is expected. Reading
        // stops there, so PLAYER2_CONTROLS stays 0 and VOLUMEN_SONIDO stays 255, even though the
        // file holds 3.
        fx::write_text("Options.cfg", "Control Jugador 1: 1\nVolumen Sonido: 3\n");
        testing::internal::CaptureStderr();
        LoadOptions("Options.cfg");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Aviso: el fichero Options.cfg esta incompleto o danado; desde \"Control "
                  "Jugador 2:\" se usan los valores iniciales.\n");
        EXPECT_EQ(PLAYER1_CONTROLS, 1);
        EXPECT_EQ(PLAYER2_CONTROLS, 0);
        EXPECT_EQ(VOLUMEN_SONIDO, 255);
    });
    // Both volumes go back to 255, so later tests, and the Options.cfg that the startup test
    // expects, begin from these values.
    CambiaVolumenSonido(255);
    CambiaVolumenMusica(255);
}

TEST(Arguments, EachOptionSetsItsOwnFlag) {
    // The test resets only INVULNERABLE and NOMBRE_FASE. SONIDO and REAL_TIME return to 1 in the
    // third case after the second set them to 0, so gestiona_argumentos sets those two on each
    // call. In the last case -fase takes "-nosound" as the stage name, and the capitalised
    // -NOSOUND leaves sound on.
    struct Caso {
        std::vector<const char *> args;
        uint8_t sonido, real_time, invulnerable;
        const char *fase;
    } casos[] = {
        {{}, 1, 1, 0, "FASE1"},
        {{"-nosound", "-norealtime"}, 0, 0, 0, "FASE1"},
        {{"-ParaTitos", "-fase", "FASE3"}, 1, 1, 1, "FASE3"},
        {{"-fase", "-nosound", "-NOSOUND", "x"}, 1, 1, 0, "-nosound"},
    };
    for (auto &c : casos) {
        INVULNERABLE = 0;
        std::strcpy(NOMBRE_FASE, "FASE1");
        // argv[0] is the program name. argc comes from the vector's size, with no trailing null.
        std::vector<char *> argv{const_cast<char *>("ZOLTAM")};
        for (auto a : c.args) argv.push_back(const_cast<char *>(a));
        gestiona_argumentos(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(SONIDO, c.sonido);
        EXPECT_EQ(REAL_TIME, c.real_time);
        EXPECT_EQ(INVULNERABLE, c.invulnerable);
        EXPECT_STREQ(NOMBRE_FASE, c.fase);
    }

    // One character over the 99-character limit.
    std::string largo(100, '7');
    struct Malo {
        std::vector<const char *> args;
        const char *mensaje;
    } malos[] = {
        {{"-nosound", "-fase"}, "Falta el nombre de la fase despues de -fase."},
        {{"-fase", largo.c_str()}, "Nombre de fase demasiado largo (maximo 99 caracteres)."},
    };
    for (auto &m : malos) {
        std::vector<char *> argv{const_cast<char *>("ZOLTAM")};
        for (auto a : m.args) argv.push_back(const_cast<char *>(a));
        TrapFatal trap;
        try {
            gestiona_argumentos(static_cast<int>(argv.size()), argv.data());
            // This is reached only when no fatal error was raised.
            ADD_FAILURE() << m.mensaje;
        } catch (const FatalError &e) {
            EXPECT_STREQ(e.what(), m.mensaje);
        }
    }
    // Globals go back to known values for later tests, with sound left off.
    INVULNERABLE = 0;
    SONIDO = 0;
    std::strcpy(NOMBRE_FASE, "FASE1");
}

TEST(Tables, SineAndCosineUseTheShortPi) {
    // The tables are filled here, so the test does not depend on an earlier test having built
    // them.
    build_tablas();
    // Values are scaled by 256, and only icos[0], which involves no angle, reaches 256. With the
    // shortened pi the other products fall just under a whole number and are cut, which gives 255
    // at 90 degrees, 127 at 30 and -255 at 180 and 270.
    EXPECT_EQ(isin[0], 0);
    EXPECT_EQ(isin[90], 255);
    EXPECT_EQ(icos[0], 256);
    EXPECT_EQ(icos[180], -255);
    EXPECT_EQ(isin[30], 127);
    EXPECT_EQ(isin[270], -255);
}

TEST(StartupDeathTest, EmptyDirectoryStopsForTheMissingConfiguration) {
    std::string dir = tmpdir();
    std::string out = dir + "/salida.txt";
    // The empty pattern accepts any standard error. The checks are the exit code and the captured
    // output.
    EXPECT_EXIT(corre_juego(dir, out), testing::ExitedWithCode(1), "");
    // The greeting is printed before the configuration is read, and the fatal message follows with
    // no trailing newline.
    EXPECT_EQ(fx::read_text(out),
              "\nEntering ZOLTAMIRES World...\nFalta el fichero de Configuracion.");
}

TEST(StartupDeathTest, MissingArchiveIsFatal) {
    std::string dir = tmpdir();
    // With a valid kivor.cfg present, start-up gets past the configuration and fails next on
    // opening the archive.
    fx::write_text(dir + "/kivor.cfg", fx::kivor_cfg());
    std::string out = dir + "/salida.txt";
    EXPECT_EXIT(corre_juego(dir, out), testing::ExitedWithCode(1), "");
    EXPECT_EQ(fx::read_text(out), "\nEntering ZOLTAMIRES World...\nFallo al abrir FilePak.");
}

// Esc held from the start: the presentation ends after its first picture, the
// menu is left at once, the credits are skipped; the options are written and the
// program says goodbye with everything shut down.
TEST(Startup, StartsHeadlessAndShutsDownInOrderWithEsc) {
    // The program's start values, whatever a test before set: no Options.cfg is read.
    PLAYER1_CONTROLS = PLAYER2_CONTROLS = 0;
    std::string dir = fx::game_dir();
    long pixeles_vistos = 0;
    fx::Guion g;
    // The script waits until num is positive and then holds key 0x01. Its last step always returns
    // false, so it keeps sampling the window until the program ends.
    g.cuando([] { return num > 0; }).pulsa(0x01).cuando([&] {
        // Counts what the window shows while the presentation runs.
        if (plat::video_width() > 0) {
            const uint8_t *v = plat::video_memory();
            long n = 0;
            // This counts nonzero bytes of video memory. Only the largest count seen is kept.
            for (int i = 0; i < plat::video_width() * plat::video_height(); i++) n += v[i] != 0;
            if (n > pixeles_vistos) pixeles_vistos = n;
        }
        return false;
    });
    g.instala();
    testing::internal::CaptureStdout();
    int rc = -1;
    fx::in_dir(dir, [&] {
        char a0[] = "ZOLTAM", a1[] = "-nosound", a2[] = "-norealtime";
        char *argv[] = {a0, a1, a2, nullptr};
        rc = zoltam_main(3, argv);
    });
    std::string out = testing::internal::GetCapturedStdout();
    // The script is removed and the key released, then pumped, so nothing stays held for the next
    // test.
    fx::Guion::quita();
    plat::test::release_key(0x01);
    plat::pump();

    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "\nEntering ZOLTAMIRES World...\nThanx for Playing ZOLTAMIRES.\n");
    // More than half of 640 × 480 = 307,200, that is 153,600 pixels, must have been nonzero at
    // some point.
    EXPECT_GT(pixeles_vistos, 640 * 480 / 2) << "no picture was presented";
    EXPECT_EQ(plat::keyboard_handler(), nullptr); // keyboard handler removed
    EXPECT_EQ(num, 0);
    EXPECT_EQ(SONIDO, 0);
    // The options written at shutdown are the start values: controls set to 0 above and volumes
    // left at 255 by earlier tests.
    EXPECT_EQ(fx::read_text(dir + "/Options.cfg"),
              "Control Jugador 1: 0\nControl Jugador 2: 0\nVolumen Sonido: 255\n"
              "Volumen Musica: 255\n");
}

// Sound wanted but no output to be had (no sound server, SDL's stand-in driver):
// the game reports sound off and loads no music and no effect, in the
// presentation or in the menu.
TEST(Startup, WithoutAnOutputSoundIsOffAndNothingIsLoaded) {
    // The test is skipped on a machine with sound device nodes, where an output could actually
    // open.
    if (access("/dev/snd", F_OK) == 0 || access("/dev/dsp", F_OK) == 0)
        GTEST_SKIP() << "this machine has sound devices";
    std::string dir = fx::game_dir();
    // The server address points to a socket that does not exist, so no sound server can be
    // reached.
    setenv("PULSE_SERVER", "unix:/nonexistent/zoltam-test", 1);
    int sonido_visto = 0, cargado = 0;
    // OR-ing at every script step catches sound turned on, or anything loaded, at any sampled
    // moment, even if it is released later.
    auto mira = [&] {
        sonido_visto |= SONIDO;
        cargado |= module != nullptr || StructMenus.Sonido != nullptr || test != nullptr;
    };
    fx::Guion g;
    g.cuando([&] {
         mira();
         return num > 0;
     })
        .toca(0x01) // cuts the presentation short
        .cuando([&] {
            mira();
            return StructMenus.CursorPrincipal != nullptr; // the menu is up
        })
        .pulsa(0x01)
        .cuando([&] {
            mira();
            return false;
        });
    g.instala();
    testing::internal::CaptureStdout();
    int rc = -1;
    fx::in_dir(dir, [&] {
        char a0[] = "ZOLTAM", a1[] = "-norealtime";
        char *argv[] = {a0, a1, nullptr};
        rc = zoltam_main(2, argv);
    });
    testing::internal::GetCapturedStdout();
    fx::Guion::quita();
    // The variable is removed again so later tests see the usual environment.
    unsetenv("PULSE_SERVER");
    plat::test::release_key(0x01);
    plat::pump();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sonido_visto, 0);
    EXPECT_EQ(cargado, 0);
}
