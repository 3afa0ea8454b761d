// The archive and PCX writers against the game's own readers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "graph/graph.h"
#include "lib/pakwrite.h"
#include "lib/pcxwrite.h"
#include "runtime/filepak.h"
#include "support/carpeta.h"

namespace {

// Each test gets the fixture's folder 'dir' and its 'escribe' helper, whose returned path serves
// as a member's host file.
class Writers : public CarpetaTest {};

} // namespace

TEST_F(Writers, PcxRoundTripThroughTheArchive) {
    // Runs longer than 63, bytes of C0h and above, and a run across a row end.
    const int w = 130, h = 3;
    std::vector<uint8_t> px(w * h);
    // The first 200 pixels are one run of 7, longer than 63 and carried past the row end at 130;
    // the rest cycle through C0h-F1h.
    for (int i = 0; i < w * h; i++) px[i] = i < 200 ? 7 : uint8_t(0xC0 + i % 50);
    uint8_t pal[768];
    // Every entry stays within 0..63, and the palette read back must match it byte for byte.
    for (int i = 0; i < 768; i++) pal[i] = uint8_t(i % 64);
    std::string imagen = (dir / "img.pcx").string();
    ASSERT_TRUE(pcx::write(imagen, w, h, px.data(), pal));
    std::string texto = escribe("t.scr", "uno 1\n");

    // Each line gives a host path and then a member name. The two members, and the second one's
    // host path, show that the blank line yields nothing and that the spaces around 'tipos.scr'
    // are dropped.
    std::string lista =
        escribe("lista.txt", imagen + " .\\MENUS\\img.pcx\n\n" + texto + "   tipos.scr  \n");
    std::vector<pak::Member> miembros;
    ASSERT_EQ(pak::read_list(lista, miembros), "");
    ASSERT_EQ(miembros.size(), 2u);
    EXPECT_EQ(miembros[1].host_path, texto);
    std::string archivo = (dir / "Z.PAK").string();
    ASSERT_EQ(pak::build(archivo, miembros), "");

    ASSERT_EQ(ActivaFilePak(archivo.c_str()), 1);
    uint8_t leida[768];
    // This name differs in case from the listed '.\MENUS\img.pcx', so archive lookup ignores case.
    Block *b = loadpcx(".\\menus\\IMG.PCX", leida);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_x(b), w);
    EXPECT_EQ(get_y(b), h);
    EXPECT_EQ(std::vector<uint8_t>(block_pixels(b), block_pixels(b) + w * h), px);
    EXPECT_EQ(std::vector<uint8_t>(leida, leida + 768), std::vector<uint8_t>(pal, pal + 768));
    freeblock(b);
    // The text member is opened by its member name, and its content is read back.
    FILE *f = FOpen("tipos.scr", "rt");
    ASSERT_NE(f, nullptr);
    char palabra[8];
    int n;
    EXPECT_EQ(std::fscanf(f, "%7s %d", palabra, &n), 2);
    EXPECT_EQ(n, 1);
    FClose(f);
}

// Each case breaks one limit, and build must return a message that contains the case's phrase.
TEST_F(Writers, RefusesWhatTheReaderCannotTake) {
    std::string a = escribe("a", "x");
    std::string archivo = (dir / "Z.PAK").string();
    std::vector<pak::Member> muchos(1001, {a, ""});
    for (size_t i = 0; i < muchos.size(); i++) muchos[i].name = "m" + std::to_string(i);
    struct Caso {
        const char *que;
        std::vector<pak::Member> miembros;
    } casos[] = {
        {"duplicate", {{a, "cosas.scr"}, {a, "COSAS.scr"}}},
        {"over 99 characters", {{a, std::string(100, 'n')}}},
        {"more than 1000", muchos},
        {"cannot read", {{(dir / "falta").string(), "falta"}}},
    };
    for (const Caso &c : casos)
        EXPECT_NE(pak::build(archivo, c.miembros).find(c.que), std::string::npos) << c.que;
    // The limits themselves pass: a 99-character name and, after pop_back, exactly 1000 members.
    // The last member is found at index 999 even though it was listed in lower case.
    EXPECT_EQ(pak::build(archivo, {{a, std::string(99, 'n')}}), "");
    muchos.pop_back();
    EXPECT_EQ(pak::build(archivo, muchos), "");
    EXPECT_EQ(ActivaFilePak(archivo.c_str()), 1);
    EXPECT_EQ(FIND_FILE_PAK("M999"), 999);

    uint8_t pal[768] = {};
    uint8_t px[6] = {};
    // An odd width (3) and a zero width are both refused with std::invalid_argument.
    EXPECT_THROW(pcx::encode(3, 2, px, pal), std::invalid_argument);
    EXPECT_THROW(pcx::encode(0, 2, px, pal), std::invalid_argument);
}
