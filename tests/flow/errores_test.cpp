// What the game finds out before the first frame: a recording it could not
// write, options that contradict each other, a demo that is no regular file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fixture.h"
#include "flow/demo.h"
#include "flow/main.h"
#include "game/globales.h"
#include "runtime/sound.h"
#include "support/fatal.h"

namespace {

// The message GERROR gives for the command line; empty when it is accepted.
std::string mensaje(std::vector<std::string> args) {
    // args is taken by value, so its strings outlive the call. data() gives writable buffers for
    // argv.
    std::vector<char *> argv{const_cast<char *>("ZOLTAM")};
    for (auto &a : args) argv.push_back(a.data());
    // The stage name is reset so one case's -fase value cannot carry over.
    std::strcpy(NOMBRE_FASE, "FASE1");
    TrapFatal trap;
    std::string m;
    try {
        gestiona_argumentos(int(argv.size()), argv.data());
    } catch (const FatalError &e) {
        m = e.what();
    }
    // Any demo set up by an accepted line is switched off and sound is cleared, so one case does
    // not affect the next.
    DemoApaga();
    SONIDO = 0;
    return m;
}

TEST(BadArguments, RefusedBeforeTheFirstFrameNamingPathAndReason) {
    const std::string dir = fx::temp_dir();
    fx::write_text(dir + "/fichero", "x");
    // The last component is 300 characters long, and the name is refused as too long.
    const std::string largo = dir + "/" + std::string(300, 'r');
    const std::string fifo = dir + "/tuberia";
    // A named pipe, which playback refuses as not a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Caso {
        std::vector<std::string> args;
        std::string mensaje;
    } casos[] = {
        {{"-record", ""}, "Falta el nombre de la demo despues de -record."},
        {{"-record", dir + "/"}, "No se puede grabar la demo " + dir + "/: nombre vacio."},
        {{"-record", dir + "/nodir/run"},
         "No se puede grabar la demo " + dir + "/nodir/run: la carpeta no existe."},
        {{"-record", dir + "/fichero/run"},
         "No se puede grabar la demo " + dir + "/fichero/run: parte del camino no es una carpeta."},
        {{"-record", largo},
         "No se puede grabar la demo " + largo.substr(0, 400) + ": nombre demasiado largo."},
        {{"-timedemo", "x", "-record", "y"},
         "Las opciones -timedemo y -record no se pueden usar juntas."},
        {{"-record", "y", "-playdemo", "x"},
         "Las opciones -record y -playdemo no se pueden usar juntas."},
        {{"-playdemo", ""}, "Falta el nombre de la demo despues de -playdemo."},
        {{"-playdemo", fifo}, "La demo " + fifo + " no es un fichero normal."},
        {{"-playdemo", dir}, "La demo " + dir + " no es un fichero normal."},
    };
    // The second argument is printed with a failure to tell the cases apart.
    for (const Caso &c : casos) EXPECT_EQ(mensaje(c.args), c.mensaje) << c.args[1];

    // Accepted, and the check leaves nothing behind in the folder.
    EXPECT_EQ(mensaje({"-record", dir + "/run"}), "");
    // After the accepted -record, only the two entries made above may remain, so the check creates
    // no file.
    std::vector<std::string> quedan;
    for (auto &e : std::filesystem::directory_iterator(dir))
        quedan.push_back(e.path().filename().string());
    std::sort(quedan.begin(), quedan.end());
    EXPECT_EQ(quedan, (std::vector<std::string>{"fichero", "tuberia"}));
}

TEST(BadArguments, UnwritableFolderIsRefused) {
    // The test is skipped when running as root, since root may write in any folder.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
    const std::string dir = fx::temp_dir() + "/solo_lectura";
    ::mkdir(dir.c_str(), 0555);
    EXPECT_EQ(mensaje({"-record", dir + "/run"}),
              "No se puede grabar la demo " + dir + "/run: sin permiso de escritura.");
}

TEST(UnsavedOptions, OneLineAndTheGameGoesOn) {
    const std::string dir = fx::temp_dir() + "/opciones";
    // Options.cfg is a folder with a child inside, so SaveOptions cannot write over it.
    std::filesystem::create_directories(dir + "/Options.cfg/dentro");
    fx::in_dir(dir, [] {
        testing::internal::CaptureStderr();
        SaveOptions("Options.cfg");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Aviso: no se puede guardar Options.cfg: es una carpeta.\n");
    });
    // Nothing but what was there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

} // namespace
