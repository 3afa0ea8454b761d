/*
 * Builds pack archives byte by byte and checks the pack reader against them: ActivaFilePak loads
 * an archive, after which FOpen finds members by name regardless of case, and FRead, FSeek and
 * stdio reads on the returned handle stay within that member's bytes. ActivaFilePak(nullptr) goes
 * back to opening plain files, and the tests call it to reset between cases. Damaged archives and
 * damaged entries are checked with TrapFatal in place, so fatal errors arrive as FatalError
 * exceptions whose text must name the archive file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/filepak.h"
#include "support/carpeta.h"
#include "support/fatal.h"

namespace fs = std::filesystem;

namespace {

struct Miembro {
    std::string nombre;
    std::string datos;
};

// Stores v little-endian in s[at..at+3]; s must already be long enough.
void pon32(std::string &s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) s[at + i] = char(v >> (8 * i));
}

// The archive format written independently of the reader: header, members,
// 1000 directory entries.
std::string archivo_pak(const std::vector<Miembro> &miembros) {
    // Layout: 4 header bytes holding the directory's offset, the members back to back, then 1000
    // entries of 112 bytes, each with a zero-padded name at byte 4, the member's offset at 104 and
    // its length at 108. With members "hola" and "adios", "a" sits at offset 4 with length 4, "b"
    // at offset 8 with length 5, and the header is 13.
    std::string s(4, '\0');
    std::string dir(112000, '\0');
    for (size_t i = 0; i < miembros.size(); i++) {
        std::memcpy(&dir[i * 112 + 4], miembros[i].nombre.c_str(), miembros[i].nombre.size());
        pon32(dir, i * 112 + 104, uint32_t(s.size()));
        pon32(dir, i * 112 + 108, uint32_t(miembros[i].datos.size()));
        s += miembros[i].datos;
    }
    // The header is written last, once the total size of the members is known.
    pon32(s, 0, uint32_t(s.size()));
    return s + dir;
}

class FilePak : public CarpetaTest {
  protected:
    void activa(const std::vector<Miembro> &m) {
        ASSERT_EQ(ActivaFilePak(escribe("Z.PAK", archivo_pak(m)).c_str()), 1);
    }
    // Reads in 64-byte chunks until FRead returns 0, so member ends that fall inside a chunk are
    // also covered.
    static std::string lee_todo(FILE *f) {
        std::string s;
        char buf[64];
        size_t n;
        while ((n = FRead(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        return s;
    }
};

const std::string cien = [] {
    std::string s;
    // Cycles through a-z, so a read at the wrong place shows up as the wrong letters.
    for (int i = 0; i < 100; i++) s += char('a' + i % 26);
    return s;
}();

} // namespace

TEST_F(FilePak, FindsMembersWithoutRegardToCase) {
    activa({{"cosas.scr", "uno"}, {".\\MENUS\\Start.PCX", "dos"}, {"COSAS.SCR", "tres"}});
    EXPECT_EQ(FILE_PAK_ACTIVADO, 1);
    EXPECT_STREQ(ListaPak[1].nombre, ".\\MENUS\\START.PCX");

    // The name must be a writable array, because FOpen converts it to capitals in place.
    char nombre[] = "Cosas.scr";
    FILE *f = FOpen(nombre, "rt");
    ASSERT_NE(f, nullptr);
    // FILE_PAK_LEE is the directory index of the opened entry; after a failed lookup it is -1.
    EXPECT_EQ(FILE_PAK_LEE, 0);        // the first of two equal names wins
    EXPECT_STREQ(nombre, "COSAS.SCR"); // the caller's text is written in capitals
    EXPECT_EQ(lee_todo(f), "uno");
    FClose(f);

    f = FOpen(".\\menus\\start.pcx", "rb"); // read-only text: looked up, left alone
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lee_todo(f), "dos");
    FClose(f);

    // Only whole names match: a trailing space, a missing extension, an empty name and an unknown
    // name all give nullptr.
    for (const char *ausente : {"cosas.scr ", "cosas", "", "otro.scr"}) {
        std::string copia = ausente;
        EXPECT_EQ(FOpen(copia.data(), "rb"), nullptr) << ausente;
        EXPECT_EQ(FILE_PAK_LEE, -1);
    }
}

TEST_F(FilePak, ReadsStopAtTheMemberEnd) {
    activa({{"a", cien}, {"b", "SIGUIENTE"}});
    FILE *f = FOpen("a", "rb");
    ASSERT_NE(f, nullptr);
    char buf[64];
    EXPECT_EQ(FRead(buf, 1, 64, f), 64u);
    // 100 bytes read as 64 + 36, and nothing of member "b" follows.
    EXPECT_EQ(FRead(buf, 1, 64, f), 36u);
    EXPECT_EQ(std::string(buf, 36), cien.substr(64));
    EXPECT_EQ(FRead(buf, 1, 64, f), 0u);
    EXPECT_TRUE(std::feof(f));
    EXPECT_EQ(std::fgetc(f), EOF);
    FClose(f);
}

TEST_F(FilePak, SeeksAreRelativeToTheMember) {
    std::string pcx(2000, 'x');
    // The last 768 bytes count up modulo 256, so the values read back show where the seek landed.
    for (int i = 0; i < 768; i++) pcx[2000 - 768 + i] = char(i);
    activa({{"antes", "0123"}, {"pic", pcx}, {"despues", std::string(5000, 'z')}});
    FILE *f = FOpen("pic", "rb");
    ASSERT_NE(f, nullptr);

    // SEEK_END counts from the member's end, and ftell reports the position inside the member:
    // 2000 - 768 = 1232.
    ASSERT_EQ(FSeek(f, -768, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), 2000 - 768);
    unsigned char pal[768];
    ASSERT_EQ(FRead(pal, 1, 768, f), 768u);
    EXPECT_EQ(pal[0], 0);
    EXPECT_EQ(pal[767], 767 & 0xFF);
    EXPECT_EQ(std::fgetc(f), EOF); // "despues" never shows

    ASSERT_EQ(FSeek(f, 10, SEEK_SET), 0);
    ASSERT_EQ(FSeek(f, 5, SEEK_CUR), 0);
    EXPECT_EQ(std::ftell(f), 15);
    // The failed seek leaves the position at 15, as the ftell below confirms.
    EXPECT_NE(FSeek(f, -1, SEEK_SET), 0); // never before the member
    EXPECT_EQ(FSeek(f, 100, 7), 0);       // unknown origin: no seek
    EXPECT_EQ(std::ftell(f), 15);
    FClose(f);
}

TEST_F(FilePak, OpenMembersKeepToTheirOwnData) {
    // Handle a is read before b is opened and sought back afterwards, so each handle keeps its own
    // data and position.
    activa({{"a", "AAAAAAAAAA"}, {"b", "BBBBBBBBBB"}});
    FILE *a = FOpen("a", "rb");
    char c;
    ASSERT_EQ(FRead(&c, 1, 1, a), 1u);
    FILE *b = FOpen("b", "rb");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FSeek(a, 0, SEEK_SET), 0);
    EXPECT_EQ(lee_todo(a), "AAAAAAAAAA");
    EXPECT_EQ(lee_todo(b), "BBBBBBBBBB");
    FClose(a);
    FClose(b);
}

TEST_F(FilePak, FormattedInputMeetsEndOfFileAtTheMemberEnd) {
    activa({{"tipos.scr", "NOMBRE: BALA\nVIDA: 12\n"}, {"otro", "VIDA: 99\n"}});
    FILE *f = FOpen("tipos.scr", "rt");
    ASSERT_NE(f, nullptr);
    char etiqueta[32], valor[32];
    std::vector<std::string> leido;
    while (std::fscanf(f, "%31s %31s", etiqueta, valor) == 2) leido.push_back(valor);
    EXPECT_EQ(leido, (std::vector<std::string>{"BALA", "12"}));
    EXPECT_TRUE(std::feof(f));
    FClose(f);
}

TEST_F(FilePak, MembersCannotBeWritten) {
    activa({{"pal.pal", "original"}});
    // Opening for writing succeeds, but FWrite stores nothing, and the member keeps its contents.
    FILE *f = FOpen("pal.pal", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FWrite("xxxx", 1, 4, f), 0u);
    FClose(f);
    f = FOpen("pal.pal", "rb");
    EXPECT_EQ(lee_todo(f), "original");
    FClose(f);
}

TEST_F(FilePak, MissingArchiveLeavesPlainMode) {
    // Resets to plain mode first, so the failed activation is seen to leave that mode and FOpen
    // unchanged.
    ActivaFilePak(nullptr);
    auto *antes = FOpen;
    EXPECT_EQ(ActivaFilePak((dir / "no.pak").c_str()), 0);
    EXPECT_EQ(FOpen, antes);
    EXPECT_EQ(FILE_PAK_ACTIVADO, 0);
}

TEST_F(FilePak, PlainModeOpensDosNames) {
    fs::create_directories(dir / "Menus");
    escribe("Menus/START.pcx", "plano");
    ActivaFilePak(nullptr);
    // Plain mode opens "menus\start.PCX" as the file written as "Menus/START.pcx": backslashes act
    // as separators and case is ignored.
    std::string nombre = (dir / "menus").string() + "\\start.PCX";
    FILE *f = FOpen(nombre.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lee_todo(f), "plano");
    FClose(f);
}

TEST_F(FilePak, DamagedArchivesAreFatalNamingTheFile) {
    TrapFatal trap;
    std::string bueno = archivo_pak({{"a", "hola"}, {"b", "adios"}});
    std::string lejos = bueno;
    // The header now points 1 GiB into a file of about 112 KB.
    pon32(lejos, 0, 1u << 30);
    struct Caso {
        const char *que;
        std::string bytes;
        const char *detalle;
    } casos[] = {
        {"corto", "ab", "corto"},
        {"directorio lejos", lejos, "directorio"},
        {"directorio truncado", bueno.substr(0, bueno.size() - 10), "directorio"},
    };
    for (const Caso &c : casos) {
        std::string p = escribe("MALO.PAK", c.bytes);
        try {
            ActivaFilePak(p.c_str());
            ADD_FAILURE() << c.que << ": accepted";
        } catch (const FatalError &e) {
            EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << c.que << e.what();
            EXPECT_NE(std::string(e.what()).find(c.detalle), std::string::npos)
                << c.que << e.what();
        }
        // After each damaged archive, pack mode must stay off.
        EXPECT_EQ(FILE_PAK_ACTIVADO, 0) << c.que;
    }
}

// Entries are checked where they are used: stray values in entries no program
// asks for leave the archive usable; a name without its terminator is no name;
// a member running out of the file is fatal when it is opened.
TEST_F(FilePak, EntriesAreCheckedWhenUsed) {
    TrapFatal trap;
    const std::string base = archivo_pak({{"a", "hola"}, {"b", "adios"}, {"c", "x"}});
    // The members take 4 + 5 + 1 = 10 bytes, so the directory starts at offset 14.
    const size_t dir = 4 + 10; // header, then the three members
    auto entrada = [&](int i) { return dir + size_t(i) * 112; };
    struct Caso {
        const char *que;
        std::function<void(std::string &)> dana;
        const char *a, *b, *c; // what opening each member gives: data, "" none, or fatal "!"
    } casos[] = {
        {"unused entry far out",
         [&](std::string &s) {
             // Entry 500 names nothing the test opens, so its out-of-range offset and length must
             // go unnoticed.
             pon32(s, entrada(500) + 104, 0xFFFFFFF0u);
             pon32(s, entrada(500) + 108, 0xFFFFFFF0u);
         },
         "hola", "adios", "x"},
        {"unused entry without terminator",
         [&](std::string &s) { std::memset(&s[entrada(700) + 4], 'c', 100); }, "hola", "adios",
         "x"},
        {"used name without terminator",
         [&](std::string &s) { std::memset(&s[entrada(1) + 4], 'b', 100); }, "hola", "", "x"},
        {"member past the end", [&](std::string &s) { pon32(s, entrada(1) + 108, 200000); }, "hola",
         "!", "x"},
        {"member starting past the end",
         [&](std::string &s) { pon32(s, entrada(2) + 104, 1u << 31); }, "hola", "adios", "!"},
    };
    for (const Caso &c : casos) {
        std::string bytes = base;
        c.dana(bytes);
        std::string p = escribe("RARO.PAK", bytes);
        // Activation still succeeds, because entries are checked only when a member is opened.
        ASSERT_EQ(ActivaFilePak(p.c_str()), 1) << c.que;
        const char *esperado[] = {c.a, c.b, c.c};
        for (int i = 0; i < 3; i++) {
            char nombre[2] = {char('a' + i), 0};
            std::string obtenido;
            try {
                // A damaged entry throws from FOpen; a nullptr return leaves obtenido empty, which
                // matches the "" expectation.
                FILE *f = FOpen(nombre, "rb");
                if (f) {
                    obtenido = lee_todo(f);
                    FClose(f);
                }
            } catch (const FatalError &e) {
                obtenido = "!";
                EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("entrada " + std::to_string(i)),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(obtenido, esperado[i]) << c.que << ", member " << nombre;
        }
        // Back to plain mode, so the next case activates its archive from a clean state.
        ActivaFilePak(nullptr);
    }
}
