// The generated data set loads through the game's own loaders: every stage of
// fases.scr, its background, type scripts, map and mothership, in both display
// modes, plus the fixed pictures and the credits font.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/enemigos.h"
#include "game/globales.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "game/mapa.h"
#include "flow/fases.h"
#include "runtime/filepak.h"
#include "support/fatal.h"

namespace {

struct Fase {
    std::string name, mapa, fondo, nodriza, codigo;
};

// The stage table as a player's copy of the game holds it.
std::vector<Fase> fases() {
    std::vector<Fase> out;
    FILE *f = FOpen("fases.scr", "rb");
    if (!f) return out;
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = FRead(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    FClose(f);
    std::istringstream in(s);
    std::string w;
    Fase cur;
    while (in >> w) {
        if (w == "[") {
            if (!cur.name.empty()) out.push_back(cur);
            cur = Fase{};
            in >> cur.name;
        } else if (w == "Mapa:")
            in >> cur.mapa;
        else if (w == "Fondo:")
            in >> cur.fondo;
        else if (w == "Nodriza:")
            in >> cur.nodriza;
        else if (w == "Codigo:")
            in >> cur.codigo;
    }
    if (!cur.name.empty()) out.push_back(cur);
    return out;
}

int hijos(NodoNodriza *n) {
    int k = 0;
    for (NodoNodriza *c = n ? n->PrimerHijo : nullptr; c; c = c->next) k += 1 + hijos(c);
    return k;
}

struct EnDirectorio {
    char antes[4096];
    explicit EnDirectorio(const char *dir) {
        if (!getcwd(antes, sizeof antes)) antes[0] = 0;
        if (chdir(dir) != 0) ADD_FAILURE() << "no game folder " << dir;
    }
    ~EnDirectorio() {
        if (antes[0] && chdir(antes) != 0) std::perror("chdir");
    }
};

} // namespace

TEST(Data, EveryStageLoadsInBothDisplayModes) {
    EnDirectorio en(ZOLTAM_GAME_DIR);
    TrapFatal trap;
    ASSERT_EQ(ActivaFilePak("ZOLTAM.PAK"), 1);
    std::vector<Fase> tabla = fases();
    ASSERT_EQ(tabla.size(), 9u);
    for (int16_t modo : {int16_t(0x101), int16_t(0x13)}) {
        MODO = modo;
        gestiona_modo_video();
        try {
            InitPlayer1(0);
            InitPlayer2(0);
        } catch (const FatalError &e) {
            FAIL() << "players: " << e.what();
        }
        for (size_t i = 0; i < tabla.size(); i++) {
            const Fase &f = tabla[i];
            SCOPED_TRACE(f.name + (modo == 0x13 ? " 320x200" : " 640x480"));
            EXPECT_EQ(f.name, "FASE" + std::to_string(i + 1));
            EXPECT_LE(f.codigo.size(), 9u);
            std::snprintf(NombreNodriza, sizeof NombreNodriza, "%s", f.nodriza.c_str());
            try {
                CargaGraphFase(f.fondo.c_str());
                LoadMapa(f.mapa.c_str(), "mierda1");
            } catch (const FatalError &e) {
                FAIL() << e.what();
            }
            ASSERT_NE(FondoFase, nullptr);
            EXPECT_EQ(int(FondoFase->width), XMAX);
            // One to two minutes of scrolling at 40 frames a second, twice through.
            int scroll_frames = PosMapaTotal / (modo == 0x13 ? 1 : 2);
            EXPECT_GE(scroll_frames, 40 * 55);
            EXPECT_LE(scroll_frames, 40 * 120);
            int colocados = 0;
            for (EnemigoMapa *e = ListaEnemigosMapa; e; e = e->next) {
                colocados++;
                EXPECT_NE(e->Tipo, nullptr);
                EXPECT_NE(e->Movimiento, nullptr);
            }
            EXPECT_GE(colocados, 60);
            // A mothership with its parts, every part with its kind.
            ASSERT_NE(ListaNodrizasMapa, nullptr);
            EXPECT_EQ(hijos(ListaNodrizasMapa) > 3, true);
            for (NodoNodriza *n = ListaNodrizasMapa->PrimerHijo; n; n = n->next)
                EXPECT_NE(n->Tipo, nullptr);
            EXPECT_NE(StructMenus.Start, nullptr);
            EXPECT_NE(StructMenus.VidaNodriza, nullptr);
            LiberaGraphFase();
        }
    }
    MODO = 0x101;
    gestiona_modo_video();
}

TEST(Data, CreditsFontAndMenuPicturesLoad) {
    EnDirectorio en(ZOLTAM_GAME_DIR);
    TrapFatal trap;
    ASSERT_EQ(ActivaFilePak("ZOLTAM.PAK"), 1);
    ASSERT_EQ(ReadJlf("FUENTE.fnt"), 1);
    // The credits centre their rows by the character height: keep it close to
    // the advance so long rows stay on the screen.
    EXPECT_GT(TextWidth, 12);
    EXPECT_LE(TextHeight, TextWidth + 8);
    ReadJlf("");
    MODO = 0x101;
    gestiona_modo_video();
    uint8_t p[768];
    for (const char *name :
         {".\\menus\\MPRINCIP.pcx", ".\\menus\\MOption.pcx", ".\\menus\\MCompra.pcx",
          ".\\menus\\mcarga.pcx", ".\\menus\\pe.pcx", ".\\menus\\ppant0.pcx",
          ".\\menus\\ppant3.pcx", ".\\menus\\ganas.pcx", ".\\menus\\gameove2.pcx"}) {
        SCOPED_TRACE(name);
        char n[100];
        std::snprintf(n, sizeof n, "%s", name);
        Block *b = nullptr;
        try {
            b = loadpcx(n, p);
        } catch (const FatalError &e) {
            FAIL() << e.what();
        }
        EXPECT_EQ(b->width, 640);
        EXPECT_EQ(b->height, 480);
        // Fixed indices the menus draw with: light paper, dark ink, highlight.
        EXPECT_GT(p[248 * 3] + p[248 * 3 + 1] + p[248 * 3 + 2], 140);
        EXPECT_EQ(p[0] + p[1] + p[2], 0);
        EXPECT_GT(p[224 * 3] + p[224 * 3 + 1], 90);
        freeblock(b);
    }
}
