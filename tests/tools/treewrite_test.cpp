// Mothership tree text and the binary records written from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/treewrite.h"

namespace {

// Reads little-endian 16 bits, cast through uint16_t so FFh FFh reads as -1.
int16_t Lee16(const std::vector<uint8_t> &b, size_t at) {
    return int16_t(uint16_t(b[at] | (b[at + 1] << 8)));
}

// Nested braces make children, and a word after the two coordinates names a movement, as on ALA.
TEST(TreeWrite, TextCompilesToPreOrderRecordsAndFin) {
    const char *texto = "# nave del final\n"
                        "nodo MADRE 320 -300 {   # cuerpo\n"
                        "    nodo TORRETA 10 40\n"
                        "    nodo ALA -60 20 MOV_ALA {\n"
                        "        nodo CANON 5 30\n"
                        "    }\n"
                        "}\n"
                        "nodo OTRA 100 -2000\n";
    std::vector<ArbolNodriza> arboles;
    std::string error;
    ASSERT_TRUE(LeeTextoNodrizas(texto, arboles, error)) << error;
    ASSERT_EQ(arboles.size(), 2u);
    std::vector<uint8_t> b;
    ASSERT_TRUE(EscribeColaNodrizas(b, arboles, error)) << error;
    // There are five records in pre-order (MADRE, TORRETA, ALA, CANON, OTRA), then 'FIN' with its
    // terminator.
    ASSERT_EQ(b.size(), 5u * TAM_NODO_ARBOL + 4);
    // Roots carry their position in x, y with a zero offset, and children the reverse. 'hijos'
    // counts direct children only, so MADRE has 2, not 3.
    struct Esperado {
        const char *tipo, *mov;
        int16_t x, y, ox, oy, hijos;
    } nodos[] = {{"MADRE", "", 320, -300, 0, 0, 2},
                 {"TORRETA", "", 0, 0, 10, 40, 0},
                 {"ALA", "MOV_ALA", 0, 0, -60, 20, 1},
                 {"CANON", "", 0, 0, 5, 30, 0},
                 {"OTRA", "", 100, -2000, 0, 0, 0}};
    for (size_t i = 0; i < 5; i++) {
        const Esperado &e = nodos[i];
        // In each record, x and y sit at 66 and 68, the offsets at 70 and 72, the type name at 96,
        // the movement at 126 and the child count at 156.
        size_t r = i * TAM_NODO_ARBOL;
        EXPECT_EQ(Lee16(b, r + 66), e.x) << e.tipo;
        EXPECT_EQ(Lee16(b, r + 68), e.y) << e.tipo;
        EXPECT_EQ(Lee16(b, r + 70), e.ox) << e.tipo;
        EXPECT_EQ(Lee16(b, r + 72), e.oy) << e.tipo;
        EXPECT_STREQ(reinterpret_cast<const char *>(&b[r + 96]), e.tipo);
        EXPECT_STREQ(reinterpret_cast<const char *>(&b[r + 126]), e.mov);
        EXPECT_EQ(Lee16(b, r + 156), e.hijos) << e.tipo;
    }
    EXPECT_EQ(std::memcmp(&b[b.size() - 4], "FIN", 4), 0);
}

// The cases cover a missing or non-numeric coordinate, a value past int16, an unclosed brace, a
// stray '}', an unknown word and a name of exactly 30 characters.
TEST(TreeWrite, BadTextIsRejectedNamingTheLine) {
    struct Caso {
        const char *texto;
        const char *mensaje;
    } casos[] = {
        {"nodo MADRE 320\n", "linea 1"},
        {"nodo MADRE 320 x\n", "coordenada"},
        {"nodo MADRE 40000 0\n", "coordenada"},
        {"\nnodo MADRE 0 0 {\n", "falta '}'"},
        {"}\n", "linea 1"},
        {"nave MADRE 0 0\n", "desconocida"},
        {"nodo NOMBRE_DE_TREINTA_CARACTERES_X 0 0\n", "30"},
    };
    for (const Caso &c : casos) {
        std::vector<ArbolNodriza> arboles;
        std::string error;
        EXPECT_FALSE(LeeTextoNodrizas(c.texto, arboles, error)) << c.texto;
        EXPECT_NE(error.find(c.mensaje), std::string::npos) << c.texto << ": " << error;
    }
    std::string profundo;
    // Seventeen nested opening braces are refused as too deep, with 'profundo' in the message.
    for (int i = 0; i < 17; i++) profundo += "nodo P 0 0 {\n";
    std::vector<ArbolNodriza> arboles;
    std::string error;
    EXPECT_FALSE(LeeTextoNodrizas(profundo, arboles, error));
    EXPECT_NE(error.find("profundo"), std::string::npos) << error;
}

} // namespace
