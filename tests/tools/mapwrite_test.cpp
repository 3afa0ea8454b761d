// Map compiler: the text form into the map file's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/mapwrite.h"

namespace {

// Reads a little-endian signed 16-bit value, low byte first, so the bytes D8h FFh give FFD8h, that
// is -40.
int16_t Lee16(const std::vector<uint8_t> &b, size_t o) {
    return static_cast<int16_t>(b[o] | (b[o + 1] << 8));
}

// Blank lines and both whole-line and trailing '#' comments are skipped; with no 'seccion' line,
// the section keeps the default name checked next.
TEST(MapWrite, TextToBytes) {
    SeccionMapa s;
    std::vector<ArbolNodriza> arboles;
    std::string error;
    ASSERT_TRUE(LeeTextoMapa("# fase de prueba\n"
                             "enemigo NAVE ZIGZAG 120 -40   # primera ola\n"
                             "\n"
                             "enemigo TORRE QUIETO -3 32767\n",
                             s, arboles, error))
        << error;
    EXPECT_EQ(s.nombre, "mierda1");
    std::vector<uint8_t> out;
    ASSERT_TRUE(EscribeMapa(out, s, arboles, error)) << error;
    // The size is a 32-byte header (name field in bytes 0-29, enemy count at 30), then two 64-byte
    // enemy records (x, y, then 30-byte type and movement fields), then the 4-byte FIN.
    ASSERT_EQ(out.size(), 32u + 2 * 64 + 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(out.data())), "mierda1");
    for (size_t i = 7; i < 30; ++i) EXPECT_EQ(out[i], 0) << i; // zero filled
    EXPECT_EQ(Lee16(out, 30), 2);
    EXPECT_EQ(Lee16(out, 32), 120);
    EXPECT_EQ(Lee16(out, 34), -40);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&out[36])), "NAVE");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&out[66])), "ZIGZAG");
    // The second record starts at 32 + 64 = 96; 32767, the int16 maximum, is kept as written.
    EXPECT_EQ(Lee16(out, 96), -3);
    EXPECT_EQ(Lee16(out, 98), 32767);
    EXPECT_EQ(std::string(out.end() - 4, out.end()), std::string("FIN\0", 4));

    // The motherships' trees go between the section and "FIN".
    SeccionMapa s2;
    ASSERT_TRUE(
        LeeTextoMapa("seccion otra\nnodrizas\nnodo MADRE 320 -300 {\n nodo TORRETA 10 40\n}\n", s2,
                     arboles, error))
        << error;
    EXPECT_EQ(s2.nombre, "otra");
    ASSERT_EQ(arboles.size(), 1u);
    std::vector<uint8_t> out2;
    ASSERT_TRUE(EscribeMapa(out2, s2, arboles, error)) << error;
    // There are no enemies here: the two tree nodes, MADRE and its child TORRETA, sit between the
    // 32-byte header and FIN.
    EXPECT_EQ(out2.size(), 32u + 2 * TAM_NODO_ARBOL + 4);
}

TEST(MapWrite, ErrorsNameTheLine) {
    struct Caso {
        const char *texto, *mensaje;
    };
    const Caso casos[] = {
        {"enemigo NAVE ZIGZAG 120\n", "linea 1"},
        {"\nenemigo NAVE ZIGZAG 120 40000\n", "linea 2: coordenada no valida"},
        {"enemigo NAVE ZIGZAG 12x 4\n", "coordenada no valida"},
        {"enemigo NAVE_DE_NOMBRE_MUY_LARGO_MAS_DE_30 Z 1 2\n", "30 caracteres"},
        {"enemigos NAVE Z 1 2\n", "palabra desconocida: enemigos"},
        {"enemigo NAVE Z 1 2 3\n", "texto de mas"},
        {"seccion\n", "falta el nombre"},
    };
    // Outputs are fresh for each case, so no earlier case's leftovers decide this one.
    for (const Caso &c : casos) {
        SeccionMapa s;
        std::vector<ArbolNodriza> arboles;
        std::string error;
        EXPECT_FALSE(LeeTextoMapa(c.texto, s, arboles, error)) << c.texto;
        EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
    }
}

} // namespace
