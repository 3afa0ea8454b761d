// Stage map files: finding the section, skipping others, halving in mode 13h,
// loud errors for names the stage does not define, and a warning for damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "game/enemigos.h"
#include "game/globales.h"
#include "game/mapa.h"
#include "game/nodrizas.h"
#include "game/movement.h"
#include "game/support/mundo.h"
#include "graph/graph.h"
#include "lib/treewrite.h"
#include "runtime/list.h"
#include "support/fatal.h"
#include "support/salida_fatal.h"

namespace {

struct Reg {
    int16_t x, y;
    const char *tipo, *mov;
};

// Appends a 16-bit value low byte first, so -1 becomes 0xFF 0xFF and 1000 becomes 0xE8 0x03.
void Pon16(std::string &s, int16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Writes a fixed 30-byte name field padded with zeros; a name of 30 bytes or more is cut to 30 and
// keeps no terminator, which the long-name cases depend on.
void PonNombre(std::string &s, const char *n) {
    char campo[30];
    memset(campo, 0, sizeof campo);
    memcpy(campo, n, strnlen(n, 30));
    s.append(campo, 30);
}

// Builds one map section: a 32-byte header (30-byte name plus 16-bit record count), then 64 bytes
// per record (x, y, kind name, pattern name), so a section of n records is 32 + 64·n bytes.
std::string Seccion(const char *nombre, const std::vector<Reg> &regs) {
    std::string s;
    PonNombre(s, nombre);
    Pon16(s, static_cast<int16_t>(regs.size()));
    for (const Reg &r : regs) {
        Pon16(s, r.x);
        Pon16(s, r.y);
        PonNombre(s, r.tipo);
        PonNombre(s, r.mov);
    }
    return s;
}

// "FIN" and its zero byte, four bytes in all; the explicit length keeps the embedded zero, which
// the one-argument constructor would stop at.
const std::string FIN("FIN\0", 4);

class MapTest : public ::testing::Test {
  protected:
    TrapFatal trap;
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        mundo::UsaSpritesFicticios();
        mundo::CargaScriptsBasicos();
        NombreNodriza[0] = 0; // no mothership file
    }
    void TearDown() override { mundo::LiberaMundo(); }
    // Walks ListaEnemigosMapa from its head and copies each placement's x, MapaY and the names of
    // its kind and pattern; the name pointers live only as long as the kind and pattern records
    // do.
    std::vector<Reg> Colocaciones() {
        std::vector<Reg> v;
        for (EnemigoMapa *m = ListaEnemigosMapa; m; m = m->next)
            v.push_back({m->x, m->MapaY, m->Tipo->name, m->Movimiento->name});
        return v;
    }
    // Writes the content as roto.map, loads section "mierda1" and returns the FatalError text, or
    // an empty string if loading ended without one.
    std::string Error(const std::string &contenido) {
        std::string f = mundo::EscribeFichero("roto.map", contenido);
        try {
            LoadMapa(f.c_str(), "mierda1");
        } catch (const FatalError &e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(MapTest, SkipsOtherSectionsAndLoadsTheOneAskedFor) {
    std::string f = mundo::EscribeFichero(
        "fase.map",
        Seccion("otra",
                {{1, 2, "NAVE", "ABAJO"}, {3, 4, "NAVE", "ABAJO"}, {5, 6, "TORRE", "QUIETO"}}) +
            Seccion("mierda1", {{400, 1000, "NAVE", "ZIGZAG"}, {-30, -31, "TORRE", "QUIETO"}}) +
            FIN);
    // The three records of "otra" (32 + 3·64 = 224 bytes) are skipped before "mierda1" is read.
    LoadMapa(f.c_str(), "mierda1");
    auto v = Colocaciones();
    ASSERT_EQ(v.size(), 2u);
    // Reverse file order on the list.
    EXPECT_EQ(v[0].x, -30);
    EXPECT_EQ(v[0].y, -31);
    EXPECT_STREQ(v[0].tipo, "TORRE");
    EXPECT_EQ(v[1].x, 400);
    EXPECT_EQ(v[1].y, 1000);
    EXPECT_STREQ(v[1].mov, "ZIGZAG");
    // The file position goes to MapaY; the placement's y stays 0 after loading.
    EXPECT_EQ(ListaEnemigosMapa->y, 0);
    // Freeing the enemy kinds empties the placement list as well.
    LiberaTiposEnemigos();
    EXPECT_EQ(ListaEnemigosMapa, nullptr);

    // Mode 13h halves both coordinates with an arithmetic shift.
    mundo::LiberaMundo();
    // The same file is loaded again with the world rebuilt in 320x200.
    mundo::PreparaModo(MODO_320x200);
    mundo::CargaScriptsBasicos();
    LoadMapa(f.c_str(), "mierda1");
    v = Colocaciones();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, -15);
    // -31 >> 1 is -16 while -31 / 2 would be -15, so this pair tells the shift from a division;
    // -30 gives -15 either way.
    EXPECT_EQ(v[0].y, -16);
    EXPECT_EQ(v[1].x, 200);
    EXPECT_EQ(v[1].y, 500);
}

// Each load below must end quietly with an empty list: a missing file, a file without the section,
// a section of zero records, and a name field with no terminator.
TEST_F(MapTest, NothingToLoad) {
    LoadMapa("/no/existe/fase.map", "mierda1");
    EXPECT_EQ(ListaEnemigosMapa, nullptr);
    std::string f =
        mundo::EscribeFichero("otra.map", Seccion("mierda2", {{1, 2, "NAVE", "ABAJO"}}) + FIN);
    LoadMapa(f.c_str(), "mierda1");
    EXPECT_EQ(ListaEnemigosMapa, nullptr);
    f = mundo::EscribeFichero("vacia.map", Seccion("mierda1", {}) + FIN);
    LoadMapa(f.c_str(), "mierda1");
    EXPECT_EQ(ListaEnemigosMapa, nullptr);
    // A name of 30 bytes without its terminator never matches.
    std::string largo(30, 'm');
    // Thirty 'm' bytes fill the name field, then two zero bytes as the count.
    f = mundo::EscribeFichero("largo.map", largo + std::string("\0\0", 2));
    LoadMapa(f.c_str(), "mierda1");
    EXPECT_EQ(ListaEnemigosMapa, nullptr);
}

TEST_F(MapTest, EmptySectionStillLoadsTheMotherships) {
    // One part kind and a tree file of one main body, named by the stage table.
    std::string dir =
        std::filesystem::path(mundo::EscribeFichero("nodrizas.scr",
                                                    "[ A ]\nNumSprNormal: 1\nNameSpr: 64x64.pcx\n"
                                                    "NumSprDisparo: 0\nNumSprMuerto: 0\n"
                                                    "Velocidad: 0\nVida: 100\nRetardoDisparo: 5\n"
                                                    "TipoDisparo: BALA\nNumExplosiones: 1\n"
                                                    "TipoExplosion: EXPLO\nColision: YES\n"
                                                    "Principal: YES\nMovimiento: ABAJO\n"
                                                    "Puntuacion: 10\n"))
            .parent_path()
            .string();
    ArbolNodriza madre;
    madre.tipo = "A";
    madre.x = 320;
    madre.y = -300;
    std::vector<uint8_t> arbol;
    std::string error;
    ASSERT_TRUE(EscribeColaNodrizas(arbol, {madre}, error)) << error;
    std::string nod = mundo::EscribeFichero(
        "madre.nod", std::string(reinterpret_cast<const char *>(arbol.data()), arbol.size()));
    // The tree file path goes in NombreNodriza so LoadMapa loads its motherships even when the
    // section holds no enemies.
    snprintf(NombreNodriza, sizeof NombreNodriza, "%s", nod.c_str());
    std::string mapa = mundo::EscribeFichero("vacia.map", Seccion("mierda1", {}) + FIN);
    char antes[4096];
    ASSERT_NE(getcwd(antes, sizeof antes), nullptr);
    // The working directory moves to where nodrizas.scr was written, and goes back at the end of
    // the test.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // A fresh map root is made before each load, because the test checks whether that root got a
    // first child.
    CreaNodriza(&ListaNodrizasMapa, nullptr, 320, 50, nullptr, nullptr);
    LoadMapa(mapa.c_str(), "mierda1");
    EXPECT_EQ(ListaEnemigosMapa, nullptr);
    EXPECT_NE(ListaNodrizasMapa->PrimerHijo, nullptr);
    // A section that is not found loads no motherships either.
    BorraArbol(&ListaNodrizasMapa);
    // BorraArbol drops the root's children and list_delete the root itself, so a new root can be
    // created.
    list_delete(&ListaNodrizasMapa, ListaNodrizasMapa);
    CreaNodriza(&ListaNodrizasMapa, nullptr, 320, 50, nullptr, nullptr);
    LoadMapa(mapa.c_str(), "mierda2");
    EXPECT_EQ(ListaNodrizasMapa->PrimerHijo, nullptr);
    BorraArbol(&ListaNodrizasMapa);
    list_delete(&ListaNodrizasMapa, ListaNodrizasMapa);
    // Cleared so no later load picks up this tree file.
    NombreNodriza[0] = 0;
    ASSERT_EQ(chdir(antes), 0);
}

TEST_F(MapTest, ErrorsNameTheMapAndTheUnknownName) {
    struct Caso {
        std::string contenido;
        const char *mensaje;
    };
    // The first case has a valid first record, so the error comes from the second; the second case
    // shows pattern names are matched with their case, "abajo" failing where "ABAJO" works.
    const Caso casos[] = {
        {Seccion("mierda1", {{1, 2, "NAVE", "ABAJO"}, {1, 2, "OVNI", "ABAJO"}}),
         "no existe el tipo de enemigo OVNI"},
        {Seccion("mierda1", {{1, 2, "NAVE", "abajo"}}), "no existe el movimiento abajo"},
    };
    for (const Caso &c : casos) {
        std::string m = Error(c.contenido);
        EXPECT_NE(m.find(c.mensaje), std::string::npos) << m;
        EXPECT_NE(m.find("roto.map"), std::string::npos) << m;
        // The world is rebuilt after each error, since records before the bad one may already be
        // placed.
        mundo::LiberaMundo();
        mundo::CargaScriptsBasicos();
    }
}

// A short or damaged file ends the search where the damage is: the placements
// already made stay, one "Aviso:" line names the file, and a negative count
// stops at once instead of seeking back into the same section.
TEST_F(MapTest, DamagedFileEndsTheSearch) {
    const std::vector<Reg> dos = {{1, 2, "NAVE", "ABAJO"}, {3, 4, "NAVE", "ABAJO"}};
    std::string corto = Seccion("mierda1", dos);
    // Removing 10 bytes leaves the second record 54 of its 64 bytes, so only the first record is
    // placed.
    corto.resize(corto.size() - 10);
    std::string negativo;
    PonNombre(negativo, "otra");
    // A count of -1 under "otra" is followed by a good "mierda1" section, which must not be
    // reached.
    Pon16(negativo, -1);
    negativo += Seccion("mierda1", dos);
    std::string negativo_propio;
    PonNombre(negativo_propio, "mierda1");
    Pon16(negativo_propio, -3);
    std::string sin_fin = Seccion("mierda1", dos);
    // Offset 130 is 32 header bytes, 64 of the first record, then 4 of x and y and 30 of the kind
    // name, so this fills the second record's pattern name field with no terminator.
    memset(&sin_fin[32 + 64 + 34], 'N', 30); // the second record's pattern name
    std::string salto_largo = Seccion("otra", dos);
    // The skipped "otra" section is one byte short of its size, so skipping runs past the end of
    // the file.
    salto_largo.resize(salto_largo.size() - 1);
    // After a whole "otra" section only four bytes of a header follow.
    std::string cabecera_corta = Seccion("otra", dos) + "mier";
    struct Caso {
        const char *que;
        std::string contenido;
        size_t colocaciones;
        bool aviso;
    } casos[] = {
        {"cut in a record", corto, 1, true},
        {"negative count before", negativo, 0, true},
        {"negative count in the section", negativo_propio, 0, true},
        {"name without terminator", sin_fin, 1, true},
        // What follows a section not asked for may be the mothership part.
        {"skipped section past the end", salto_largo, 0, false},
        {"header cut short", cabecera_corta, 0, false},
        {"section not there", Seccion("otra", dos) + FIN, 0, false},
        {"whole file", Seccion("mierda1", dos) + FIN, 2, false},
    };
    for (const Caso &c : casos) {
        std::string f = mundo::EscribeFichero("roto.map", c.contenido);
        // CapturaFatal reports whether a fatal error happened (ocurrio), its message, and in antes
        // the text printed before it.
        Salida s = CapturaFatal([&] { LoadMapa(f.c_str(), "mierda1"); });
        EXPECT_FALSE(s.ocurrio) << c.que << ": " << s.mensaje;
        EXPECT_EQ(Colocaciones().size(), c.colocaciones) << c.que;
        if (c.aviso) {
            // rfind at position 0 returning 0 means antes starts with "Aviso: mapa " followed by
            // the file path and a space.
            EXPECT_EQ(s.antes.rfind("Aviso: mapa " + f + " ", 0), 0u) << c.que << ": " << s.antes;
            // Exactly one line of warning.
            EXPECT_EQ(std::count(s.antes.begin(), s.antes.end(), '\n'), 1) << s.antes;
        } else {
            EXPECT_EQ(s.antes, "") << c.que;
        }
        mundo::LiberaMundo();
        mundo::CargaScriptsBasicos();
    }
}

} // namespace
