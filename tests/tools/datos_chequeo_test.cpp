// The data build's own check: a data set with a broken name, an odd picture
// width, a duplicated member, a map naming an unknown enemy, a shot that melts
// into the ground, shade tables far from the blends, a mothership part drawn
// as another stage's or a mothership shadow off the shade table's limits
// fails, and the message names the file, or the stage and the picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/pcxwrite.h"

namespace fs = std::filesystem;

namespace {

const std::string kStage = std::string(ZOLTAM_BINARY_DIR) + "/data_stage";

std::string lee(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void escribe(const fs::path &p, const std::string &s) {
    std::ofstream f(p, std::ios::binary);
    f << s;
}

// Runs the check on the built data set with one change made through `cambia`,
// which may rewrite the archive list and files in a scratch folder. Returns the
// exit status; the messages go to *salida.
int chequea(const std::string &caso,
            const std::function<void(std::string &, const fs::path &)> &cambia,
            std::string *salida) {
    fs::path tmp = fs::path(ZOLTAM_BINARY_DIR) / "data-check" / caso;
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::string lista = lee(kStage + "/pak.lst");
    cambia(lista, tmp);
    escribe(tmp / "pak.lst", lista);
    std::string cmd = std::string(ZOLTAM_BINARY_DIR) + "/tools/gen_check " +
                      (tmp / "pak.lst").string() + " " + ZOLTAM_GAME_DIR + " 2>" +
                      (tmp / "err.txt").string();
    int st = std::system(cmd.c_str());
    *salida = lee(tmp / "err.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Points a member of the list at a new file holding `contenido`.
void sustituye(std::string &lista, const fs::path &tmp, const std::string &miembro,
               const std::string &contenido) {
    fs::path nuevo = tmp / "sustituto";
    escribe(nuevo, contenido);
    std::istringstream in(lista);
    std::string linea, out;
    while (std::getline(in, linea)) {
        if (linea.size() > miembro.size() &&
            linea.compare(linea.size() - miembro.size(), miembro.size(), miembro) == 0 &&
            linea[linea.size() - miembro.size() - 1] == ' ')
            linea = nuevo.string() + " " + miembro;
        out += linea + "\n";
    }
    lista = out;
}

} // namespace

TEST(DataCheck, TheBuiltDataSetPasses) {
    std::string err;
    EXPECT_EQ(chequea(
                  "bueno", [](std::string &, const fs::path &) {}, &err),
              0)
        << err;
}

TEST(DataCheck, BrokenDataFailsNamingTheFile) {
    struct Caso {
        const char *nombre;
        std::function<void(std::string &, const fs::path &)> cambia;
        const char *mensaje; // what the message must name
    };
    const Caso casos[] = {
        {"sprite",
         [](std::string &l, const fs::path &t) {
             std::string s = lee(kStage + "/enemigos.scr");
             size_t at = s.find(".\\SPR\\caza1.pcx");
             s.replace(at, 15, ".\\SPR\\nada1.pcx");
             sustituye(l, t, "enemigos.scr", s);
         },
         "enemigos.scr"},
        {"impar",
         [](std::string &l, const fs::path &t) {
             std::string s = lee(kStage + "/SPR/dron1.pcx");
             s[8] = char(s[8] + 1); // Xmax + 1: the width becomes odd
             sustituye(l, t, ".\\SPR\\dron1.pcx", s);
         },
         "dron1.pcx"},
        {"doble", [](std::string &l, const fs::path &) { l += kStage + "/cosas.scr COSAS.SCR\n"; },
         "COSAS.SCR"},
        {"mapa",
         [](std::string &l, const fs::path &t) {
             std::string s = lee(kStage + "/MAPAS/fase3.map");
             s.replace(32 + 4, 4, "XXXX"); // the first placement's enemy kind
             sustituye(l, t, ".\\MAPAS\\fase3.map", s);
         },
         "fase3.map"},
        {"arbol",
         [](std::string &l, const fs::path &t) {
             std::string s = lee(kStage + "/MAPAS/fase2.nod");
             s.replace(96, 8, "NINGUNA\0", 8); // the main body's kind
             sustituye(l, t, ".\\MAPAS\\fase2.nod", s);
         },
         "fase2.nod"},
        {"invisible",
         [](std::string &l, const fs::path &t) {
             // A player shot of one mid grey and no dark edge.
             std::vector<uint8_t> px(8 * 20, 6), pal(768, 0);
             std::vector<uint8_t> b = pcx::encode(8, 20, px.data(), pal.data());
             sustituye(l, t, ".\\SPR\\bala1.pcx", std::string(b.begin(), b.end()));
         },
         "FASE1 (.\\FONDOS\\fondo1.pcx): .\\SPR\\bala1.pcx stands out only"},
        {"mezcla",
         [](std::string &l, const fs::path &t) {
             // Every translucent pixel and every shadow turns black.
             std::string s = lee(kStage + "/pal.pal");
             std::fill(s.begin() + 768, s.begin() + 768 + 131072 + 512, '\0');
             sustituye(l, t, "pal.pal", s);
         },
         "FASE1 (.\\FONDOS\\fondo1.pcx): cloud over ground"},
        {"tinta",
         [](std::string &l, const fs::path &t) {
             // The ground's palette turns the status ink as pale as the text.
             std::string s = lee(kStage + "/FONDOS/fondo1.pcx");
             size_t at = s.size() - 768;
             for (int q = 0; q < 3; q++) s[at + 3 + q] = s[at + 141 * 3 + q];
             sustituye(l, t, ".\\FONDOS\\fondo1.pcx", s);
         },
         "FASE1 (.\\FONDOS\\fondo1.pcx): text colour 141 reads only 1.00:1 on its ink 1"},
        {"compartida",
         [](std::string &l, const fs::path &t) {
             // Stage 4's turret drawn as stage 1's, under its own name.
             sustituye(l, t, ".\\SPR\\torr4a.pcx", lee(kStage + "/SPR/torr1a.pcx"));
         },
         "FASE4 part TORRETA_F4: picture .\\SPR\\torr4a.pcx is FASE1's"},
        {"sombra",
         [](std::string &l, const fs::path &t) {
             // Every shadow turns black: the mothership's too, over the lava.
             std::string s = lee(kStage + "/pal.pal");
             std::fill(s.begin() + 768 + 131072, s.begin() + 768 + 131072 + 512, '\0');
             sustituye(l, t, "pal.pal", s);
         },
         ".\\MAPAS\\fase6.nod: FASE6: the mothership's shadow"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string err;
        EXPECT_EQ(chequea(c.nombre, c.cambia, &err), 1);
        EXPECT_NE(err.find("data error"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mensaje), std::string::npos) << err;
    }
}
