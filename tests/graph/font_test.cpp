#include "fixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "graph/font.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

struct Glifo {
    int w, h;
    uint8_t color;
};

// A JLF file: 'J', 3 bytes, 256 offsets, then glyphs (2 unread bytes, width,
// height, pixels). Codes without their own glyph share `comun`.
std::string jlf(Glifo comun, std::vector<std::pair<int, Glifo>> propios) {
    std::string s(516, '\0');
    s[0] = 'J';
    auto glifo = [&](Glifo g) {
        uint16_t off = uint16_t(s.size());
        s += "xx";
        s += char(g.w & 0xFF);
        s += char(g.w >> 8);
        s += char(g.h & 0xFF);
        s += char(g.h >> 8);
        for (int i = 0; i < g.w * g.h; i++) s += char(i % 3 ? g.color : 0);
        return off;
    };
    uint16_t defecto = glifo(comun);
    for (int c = 0; c < 256; c++) {
        s[4 + 2 * c] = char(defecto & 0xFF);
        s[5 + 2 * c] = char(defecto >> 8);
    }
    for (auto [c, g] : propios) {
        uint16_t off = glifo(g);
        s[4 + 2 * c] = char(off & 0xFF);
        s[5 + 2 * c] = char(off >> 8);
    }
    return s;
}

void pon_offset(std::string &s, int c, int off) {
    s[4 + 2 * c] = char(off & 0xFF);
    s[5 + 2 * c] = char(off >> 8);
}

class Font : public Frame {
  protected:
    fs::path dir;
    void SetUp() override {
        prepara(MODO_320x200);
        dir = fs::path(testing::TempDir()) /
              ("font_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        ReadJlf("");
        fs::remove_all(dir);
        Frame::TearDown();
    }
    std::string escribe(const std::string &nombre, const std::string &bytes) {
        std::string p = (dir / nombre).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

} // namespace

TEST_F(Font, BuiltInFontCellsAndBackground) {
    EXPECT_EQ(ReadJlf(""), 1);
    EXPECT_EQ(TextWidth, 8);
    EXPECT_EQ(TextHeight, 8);
    std::memset(abuf, 3, 64000);
    EXPECT_EQ(DrawText(10, 20, "Hola!", 15, 0), 40);
    // Strokes in the ink colour, the frame left between them.
    int tinta = 0, fondo = 0;
    for (int y = 20; y < 28; y++)
        for (int x = 10; x < 18; x++) {
            bool bit = plat::font8x8['H'][y - 20] & (0x80 >> (x - 10));
            EXPECT_EQ(px(x, y), bit ? 15 : 3);
            (bit ? tinta : fondo)++;
        }
    EXPECT_GT(tinta, 0);
    EXPECT_GT(fondo, 0);

    // A background colour fills the whole cell; codes 128-255 are blank cells.
    EXPECT_EQ(DrawText(100, 50, "\x82", 15, 9), 8);
    for (int y = 50; y < 58; y++)
        for (int x = 100; x < 108; x++) ASSERT_EQ(px(x, y), 9);

    // Past the right and bottom edges: clipped pixel by pixel.
    std::vector<uint8_t> antes = copia();
    EXPECT_EQ(DrawText(316, 196, "WWWW", 15, 9), 32);
    EXPECT_EQ(px(319, 199), plat::font8x8['W'][3] & (0x80 >> 3) ? 15 : 9);
    EXPECT_EQ(DrawText(-32000, -32000, "x", 15, 9), 8);
    EXPECT_EQ(DrawText(32760, 0, "xyz", 15, 9), 24);
    for (int y = 0; y < 190; y++)
        for (int x = 0; x < 310; x++) ASSERT_EQ(px(x, y), antes[y * XMAX + x]);
}

TEST_F(Font, JlfFontSizesAndWidths) {
    std::string f = escribe("FUENTE.fnt", jlf({3, 4, 7}, {{'A', {9, 11, 5}}, {'B', {5, 2, 6}}}));
    ASSERT_EQ(ReadJlf(f.c_str()), 1);
    EXPECT_NE(_Ptr_Font, nullptr);
    EXPECT_EQ(_Font_Header[0], 'J');
    EXPECT_EQ(TextWidth, 10);
    EXPECT_EQ(TextHeight, 12);
    EXPECT_EQ(DrawText(0, 0, "AB", 1, 2), 10 + 6);
    EXPECT_EQ(DrawText(0, 30, "A\xff\n", 1, 2), 10 + 4 + 4); // every code has a glyph
    // Glyphs in their own colours, transparent 0, at their advance.
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(1, 0), 5);
    EXPECT_EQ(px(11, 0), 6);
    // Clipped glyph by glyph at the right edge.
    EXPECT_EQ(DrawText(315, 190, "AAA", 1, 2), 30);
    EXPECT_EQ(px(316, 190), 5);

    // A failed load leaves the built-in font.
    EXPECT_EQ(ReadJlf((dir / "falta.fnt").c_str()), 0);
    EXPECT_EQ(_Ptr_Font, nullptr);
    EXPECT_EQ(TextWidth, 8);
    EXPECT_EQ(TextHeight, 8);
    EXPECT_EQ(ReadJlf(nullptr), 0);
}

TEST_F(Font, DamagedFontsAreRefused) {
    const std::string bueno = jlf({3, 4, 7}, {{'A', {9, 11, 5}}});
    std::string marca = bueno, cabecera = bueno, fuera = bueno, largo = bueno, dentro = bueno;
    marca[0] = 'K';
    cabecera.resize(515);
    pon_offset(fuera, 'z', 60000);                 // offset past the file
    pon_offset(largo, 'q', int(bueno.size()) - 8); // size runs past the end
    pon_offset(dentro, 0, 60000);                  // code 0 never drawn: accepted
    struct Caso {
        const char *que;
        const std::string &bytes;
        int esperado;
    } casos[] = {{"marca", marca, 0}, {"cabecera", cabecera, 0}, {"fuera", fuera, 0},
                 {"largo", largo, 0}, {"dentro", dentro, 1},     {"bueno", bueno, 1}};
    for (const Caso &c : casos) {
        EXPECT_EQ(ReadJlf(escribe("f.fnt", c.bytes).c_str()), c.esperado) << c.que;
        EXPECT_EQ(TextWidth, c.esperado ? 10 : 8) << c.que;
    }
}

// Codes 0-31 of the built-in font: blank 0, then 31 different symbols, with
// the pairs that are one another's inverse or mirror drawn as such; the text
// console's 8x16 font is the same design with doubled rows.
TEST(BuiltInFont, ControlCodesAreDrawn) {
    std::set<std::vector<uint8_t>> vistos;
    for (int c = 0; c < 32; c++) {
        std::vector<uint8_t> g(plat::font8x8[c], plat::font8x8[c] + 8);
        int tinta = 0;
        for (uint8_t r : g) tinta += r != 0;
        if (c == 0) {
            EXPECT_EQ(tinta, 0);
        } else {
            EXPECT_GT(tinta, 0) << "code " << c;
            EXPECT_TRUE(vistos.insert(g).second) << "code " << c << " repeats another";
        }
        for (int r = 0; r < 16; r++) EXPECT_EQ(plat::font8x16[c][r], g[r / 2]) << c;
    }
    enum Rel { INVERSA, VOLTEADA_0_6 };
    struct Par {
        int a, b;
        Rel rel;
    } pares[] = {{7, 8, INVERSA}, {9, 10, INVERSA}, {24, 25, VOLTEADA_0_6}, {30, 31, VOLTEADA_0_6}};
    for (const Par &p : pares)
        for (int r = 0; r < 8; r++) {
            uint8_t b = plat::font8x8[p.b][r];
            if (p.rel == INVERSA) {
                EXPECT_EQ(b, uint8_t(~plat::font8x8[p.a][r])) << p.a << " " << p.b << " row " << r;
            } else if (r < 7) {
                EXPECT_EQ(b, plat::font8x8[p.a][6 - r]) << p.a << " " << p.b << " row " << r;
            }
        }
}
