#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/filepak.h"
#include "support/fatal.h"

namespace fs = std::filesystem;

namespace {

// 256 shades of grey: index k has every component k / 4.
std::array<uint8_t, 768> grises() {
    std::array<uint8_t, 768> p;
    for (int k = 0; k < 256; k++) p[3 * k] = p[3 * k + 1] = p[3 * k + 2] = uint8_t(k / 4);
    return p;
}

class Shades : public testing::Test {
  protected:
    static inline fs::path dir;
    static inline std::string fichero;
    static inline std::array<uint8_t, 768> rayo_juego;
    // The tables take a moment to build: once for the suite.
    static void SetUpTestSuite() {
        ActivaFilePak(nullptr);
        dir = fs::path(testing::TempDir()) / ("sombras_" + std::to_string(getpid()));
        fs::create_directories(dir);
        fichero = (dir / "pal.pal").string();
        auto p = grises();
        PalRayoDestino = rayo_juego.data();
        ASSERT_EQ(SaveSombras(fichero.c_str(), p.data()), 1);
        PalRayoDestino = nullptr;
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
};

} // namespace

TEST_F(Shades, TablesOnTheGreyPalette) {
    EXPECT_EQ(_Sombra[100], 72);        // nearest to 25 - 7 = 18
    EXPECT_EQ(_Ilumi[100], 128);        // nearest to 25 + 7 = 32
    EXPECT_EQ(_Sombra[0], 0);           // black stays black
    EXPECT_EQ(_Ilumi[255], 252);        // 63 is the top: first index showing it
    EXPECT_EQ(_ValTransp[255][0], 96);  // white over black: (24, 24, 24)
    EXPECT_EQ(_ValTransp[0][255], 164); // black over white: 63 - (7 + 15) = 41
    EXPECT_EQ(_ValTransp[100][100], 100);
    EXPECT_EQ(_ValTransp[7][3] >> 8, 0);
    // Lightning: grey level + 25, limited to 63.
    EXPECT_EQ(PalRayoSombras[3 * 160], 63); // level 40
    EXPECT_EQ(PalRayoSombras[3 * 40], 35);  // level 10
    EXPECT_EQ(rayo_juego[3 * 40 + 2], 35);  // handed to the game's buffer too
}

TEST_F(Shades, NearestColourTakesTheFirstOfEqualScores) {
    auto p = grises();
    EXPECT_EQ(SearchAproxPal(p.data(), 10, 10, 10, 0), 40);
    EXPECT_EQ(SearchAproxPal(p.data(), 2, 2, 2, 7), 0);       // limited to 0
    EXPECT_EQ(SearchAproxPal(p.data(), 60, 60, 60, -7), 252); // limited to 63
    EXPECT_EQ(SearchAproxPal_trans(p.data(), 0, 0, 0, -24, -24, -24), 96);
    // Manhattan distance, not per-component: (10, 20, 30) is nearest grey 20.
    EXPECT_EQ(SearchAproxPal_trans(p.data(), 10, 20, 30, 0, 0, 0), 80);
}

TEST_F(Shades, FileRoundTripAndShapeOperations) {
    std::array<uint16_t, 256> sombra;
    std::copy(_Sombra, _Sombra + 256, sombra.begin());
    const uint16_t trans = _ValTransp[200][17];
    std::fill(&_ValTransp[0][0], &_ValTransp[0][0] + 65536, 0);
    std::fill(_Sombra, _Sombra + 256, 0);
    std::fill(PalRayoSombras, PalRayoSombras + 768, 0);
    EXPECT_EQ(fs::file_size(fichero), uintmax_t(TAMANO_SOMBRAS));

    std::array<uint8_t, 768> rayo{};
    PalRayoDestino = rayo.data();
    InitSombras(fichero.c_str());
    PalRayoDestino = nullptr;
    EXPECT_TRUE(std::equal(sombra.begin(), sombra.end(), _Sombra));
    EXPECT_EQ(_ValTransp[200][17], trans);
    EXPECT_EQ(rayo[3 * 160], 63);
    EXPECT_EQ(PalRayoSombras[3 * 40], 35);

    // A shadow and a translucent blit over a grey frame.
    MODO = MODO_320x200;
    gestiona_modo_video();
    Block *f = newblock(0, 0, 319, 199);
    abuf = block_pixels(f);
    std::memset(abuf, 100, 64000);
    Block *s = newblock(0, 0, 1, 0);
    block_pixels(s)[0] = 255;
    block_pixels(s)[1] = 0;
    PutSombra(10, 10, s);
    PutTrans(20, 10, s);
    EXPECT_EQ(abuf[10 * 320 + 10], 72);
    EXPECT_EQ(abuf[10 * 320 + 11], 100);
    EXPECT_EQ(abuf[10 * 320 + 20], _ValTransp[255][100]);
    freeblock(s);
    freeblock(f);
    abuf = nullptr;
}

TEST_F(Shades, MissingOrShortFileIsFatal) {
    TrapFatal trap;
    std::string corto = (dir / "corto.pal").string();
    std::ofstream(corto, std::ios::binary) << std::string(132863, '\0');
    std::string falta = (dir / "falta.pal").string();
    for (auto [nombre, mensaje] : {std::pair{corto, "Fichero de sombras incompleto: "},
                                   std::pair{falta, "ERROR EN NOMBRE DE FICHERO"}}) {
        try {
            InitSombras(nombre.c_str());
            ADD_FAILURE() << nombre;
        } catch (const FatalError &e) {
            EXPECT_EQ(std::string(e.what()), mensaje + nombre);
        }
    }
}
