#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/graph.h"
#include "runtime/filepak.h"
#include "support/carpeta.h"
#include "support/fatal.h"

namespace {

// A PCX file as the reader takes it: 128-byte header with Xmax/Ymax, coded data,
// marker, 768 palette bytes.
std::string pcx(int w, int h, const std::vector<uint8_t> &codigo, uint8_t pal_byte = 0,
                int por_linea = -1) {
    std::string s(128, '\0');
    s[0] = 10;
    if (por_linea < 0) por_linea = w;
    s[66] = char(por_linea & 0xFF);
    s[67] = char(por_linea >> 8);
    s[8] = char((w - 1) & 0xFF);
    s[9] = char((w - 1) >> 8);
    s[10] = char((h - 1) & 0xFF);
    s[11] = char((h - 1) >> 8);
    s.append(codigo.begin(), codigo.end());
    s += char(12);
    for (int i = 0; i < 768; i++) s += char(pal_byte ? pal_byte : i);
    return s;
}

class Pcx : public CarpetaTest {
  protected:
    uint8_t pal[768];
    static std::vector<uint8_t> pixeles(const Block *b) {
        return {block_pixels(b), block_pixels(b) + size_t(b->width) * b->height};
    }
};

} // namespace

TEST_F(Pcx, DecodesRunsAcrossRowsAndConvertsThePalette) {
    // 4x3: a run of 6 crossing the first row end, singles, a run cut at the end.
    std::string f = escribe("a.pcx", pcx(4, 3, {0xC6, 7, 1, 2, 0xC1, 0xC5, 0xFF, 3}));
    Block *b = loadpcx(f.c_str(), pal);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_x(b), 4);
    EXPECT_EQ(get_y(b), 3);
    EXPECT_EQ(pixeles(b), (std::vector<uint8_t>{7, 7, 7, 7, 7, 7, 1, 2, 0xC5, 3, 3, 3}));
    EXPECT_EQ(pal[0], 0);
    EXPECT_EQ(pal[3], 0);       // 3 -> 0
    EXPECT_EQ(pal[255], 63);    // 255 -> 63
    EXPECT_EQ(pal[256 + 4], 1); // 4 -> 1
    freeblock(b);
}

TEST_F(Pcx, HalvingKeepsEvenColumnsOfEvenRows) {
    std::vector<uint8_t> codigo;
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 6; x++) codigo.push_back(uint8_t(10 * y + x));
    std::string f = escribe("b.pcx", pcx(6, 5, codigo));
    Block *b = loadpcx_320x200(f.c_str(), pal);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_x(b), 3);
    EXPECT_EQ(get_y(b), 2); // the last odd row is dropped
    EXPECT_EQ(pixeles(b), (std::vector<uint8_t>{0, 2, 4, 20, 22, 24}));
    freeblock(b);

    f = escribe("c.pcx", pcx(2, 1, {1, 2}));
    EXPECT_EQ(loadpcx_320x200(f.c_str(), pal), nullptr); // no half-size image
    EXPECT_EQ(loadpcx_modos, loadpcx);
}

// Odd widths whose lines are not padded: one continuous run of width x height
// bytes, and halving drops the last column; under 2 x 2 there is no half image.
TEST_F(Pcx, OddWidthsAreOneContinuousRun) {
    struct Caso {
        int w, h;
        std::vector<uint8_t> codigo, entero;
        int hw, hh; // half size, 0 when there is none
        std::vector<uint8_t> mitad;
    } casos[] = {
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, {1}},
        {5, 2, {0xC7, 4, 0xC3, 9}, {4, 4, 4, 4, 4, 4, 4, 9, 9, 9}, 2, 1, {4, 4}},
        {3, 4, {0xCC, 6}, std::vector<uint8_t>(12, 6), 1, 2, {6, 6}},
        {1, 4, {1, 2, 3, 4}, {1, 2, 3, 4}, 0, 0, {}},
        {3, 1, {0xC3, 2}, {2, 2, 2}, 0, 0, {}},
        {1, 1, {5}, {5}, 0, 0, {}},
    };
    for (const Caso &c : casos) {
        std::string f = escribe("impar.pcx", pcx(c.w, c.h, c.codigo));
        Block *b = loadpcx(f.c_str(), pal);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(get_x(b), c.w);
        EXPECT_EQ(get_y(b), c.h);
        EXPECT_EQ(pixeles(b), c.entero) << c.w << "x" << c.h;
        freeblock(b);
        Block *m = loadpcx_320x200(f.c_str(), pal);
        if (c.hw == 0) {
            EXPECT_EQ(m, nullptr) << c.w << "x" << c.h;
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(get_x(m), c.hw);
        EXPECT_EQ(get_y(m), c.hh);
        EXPECT_EQ(pixeles(m), c.mitad) << c.w << "x" << c.h;
        freeblock(m);
    }
}

TEST_F(Pcx, LoadsFromTheArchive) {
    // Archive with the picture between two other members; the palette is found
    // 768 bytes before the member's end, not the archive's.
    std::string imagen = pcx(2, 2, {0xC4, 5}, 0x80);
    std::string miembros = "xxxx" + imagen + std::string(900, 'y');
    std::string arch(4, '\0');
    arch += miembros;
    std::string dirpak(112000, '\0');
    auto pon32 = [](std::string &s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) s[at + i] = char(v >> (8 * i));
    };
    std::string nombre = ".\\MENUS\\start.pcx";
    std::copy(nombre.begin(), nombre.end(), dirpak.begin() + 4);
    pon32(dirpak, 104, 8);
    pon32(dirpak, 108, uint32_t(imagen.size()));
    pon32(arch, 0, uint32_t(arch.size()));
    ASSERT_EQ(ActivaFilePak(escribe("T.PAK", arch + dirpak).c_str()), 1);
    Block *b = loadpcx(".\\menus\\START.PCX", pal);
    EXPECT_EQ(pixeles(b), (std::vector<uint8_t>{5, 5, 5, 5}));
    EXPECT_EQ(pal[767], 0x80 >> 2);
    freeblock(b);

    TrapFatal trap;
    try {
        loadpcx(".\\menus\\otro.pcx", pal);
        ADD_FAILURE();
    } catch (const FatalError &e) {
        EXPECT_STREQ(e.what(), "ERROR EN NOMBRE DE FICHERO.\\MENUS\\OTRO.PCX");
    }
}

TEST_F(Pcx, BadFilesAreFatalNamingTheFile) {
    TrapFatal trap;
    std::string bueno = pcx(4, 2, {0xC8, 1});
    struct Caso {
        const char *nombre;
        std::string bytes;
        const char *mensaje;
    } casos[] = {
        {"corto.pcx", bueno.substr(0, 128 + 767), "Fichero PCX demasiado corto: "},
        {"impar.pcx", pcx(3, 2, {0xC6, 1}, 0, 4),
         "Fichero PCX de ancho impar con lineas rellenas: "},
        {"enorme.pcx", pcx(40000, 2, {0xC6, 1}), "Fichero PCX de tamano absurdo: "},
        {"alto.pcx", pcx(4, 40000, {0xC6, 1}), "Fichero PCX de tamano absurdo: "},
        {"incompleto.pcx", pcx(4, 2, {0xC5, 1}), "Fichero PCX incompleto: "},
        {"grande.pcx", pcx(2000, 2000, {0xFF, 1}), "Fichero PCX incompleto: "},
    };
    for (const Caso &c : casos) {
        std::string p = escribe(c.nombre, c.bytes);
        try {
            freeblock(loadpcx(p.c_str(), pal));
            ADD_FAILURE() << c.nombre << " accepted";
        } catch (const FatalError &e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje + p) << c.nombre;
        }
    }
    // A size that is 0 in 16 bits: the Part's own text, alone.
    for (auto [w, h] : {std::pair{65536, 2}, std::pair{4, 65536}}) {
        std::string p = escribe("cero.pcx", pcx(w, h, {0xC6, 1}));
        try {
            freeblock(loadpcx(p.c_str(), pal));
            ADD_FAILURE() << w << "x" << h << " accepted";
        } catch (const FatalError &e) {
            EXPECT_STREQ(e.what(), "ERROR en asignacion de memoria");
        }
    }
    std::string falta = (dir / "falta.pcx").string();
    try {
        loadpcx(falta.c_str(), pal);
        ADD_FAILURE();
    } catch (const FatalError &e) {
        EXPECT_EQ(std::string(e.what()), "ERROR EN NOMBRE DE FICHERO" + falta);
    }
}

TEST(Block, NewblockSizesAndFree) {
    EXPECT_EQ(newblock(0, 0, -1, 5), nullptr);
    Block *b = newblock(10, 10, 19, 19);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_x(b), 10);
    EXPECT_EQ(get_y(b), 10);
    int32_t antes = MemUsed;
    EXPECT_EQ(freeblock(b), 0);
    EXPECT_EQ(MemUsed, antes - 1);
    EXPECT_EQ(freeblock(nullptr), 1);
}
