// Common type script syntax, lookups, data errors, the box test and the
// stage-load check of the kinds the program names itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/globales.h"
#include "game/movement.h"
#include "game/support/mundo.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "support/fatal.h"

namespace {

struct CasoColision {
    int16_t a[4], b[4];
    uint8_t esperado;
};

TEST(CalculaColision, EdgesAndNesting) {
    const CasoColision casos[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}, 0},   // identical boxes do not collide
        {{0, 0, 10, 10}, {5, 5, 15, 15}, 1},   // overlap
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 0},  // touching edges
        {{0, 0, 10, 10}, {4, 4, 6, 6}, 1},     // small box inside
        {{4, 4, 6, 6}, {0, 0, 10, 10}, 1},     // the same, arguments swapped
        {{0, 0, 10, 10}, {9, 9, 30, 30}, 1},   // wider B: its interval becomes L
        {{0, 0, 10, 10}, {-5, 2, 0, 8}, 0},    // touching on the left
        {{0, 0, 10, 10}, {2, 0, 8, 10}, 0},    // same y extent: no overlap on y
        {{0, 0, 10, 10}, {5, -20, 15, 30}, 1}, // taller B: A's y interval is inside it
        {{0, 0, 100, 10}, {50, 5, 52, 7}, 1},
    };
    for (const CasoColision &c : casos)
        EXPECT_EQ(CalculaColision(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.esperado)
            << c.a[0] << "," << c.a[1] << "," << c.a[2] << "," << c.a[3] << " vs " << c.b[0] << ","
            << c.b[1] << "," << c.b[2] << "," << c.b[3];
}

class ScriptTest : public ::testing::Test {
  protected:
    TrapFatal trap;
    void SetUp() override {
        mundo::PreparaModo(MODO_640x480);
        mundo::UsaSpritesFicticios();
    }
    void TearDown() override { mundo::LiberaMundo(); }
    // The fatal message of reading a movement script, or "" when it reads.
    std::string ErrorMovimiento(const std::string &texto) {
        std::string f = mundo::EscribeFichero("mov_error.scr", texto);
        try {
            LeeTiposMovimiento(f.c_str());
        } catch (const FatalError &e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ScriptTest, CommentsBlanksAndDuplicates) {
    // Free text before and between records, blanks optional after "[" and the
    // colon, several keys on one line (a number ends where its digits end), the
    // later of two equal names wins.
    std::string f = mundo::EscribeFichero("mov.scr", "Patrones de prueba\n"
                                                     "[ ZIG ]\n"
                                                     "NumMovimientos:2\n"
                                                     "NameMovimiento:   LeftToRight "
                                                     "NameMovimiento:RightToLeft\n\n\n"
                                                     "notas entre registros\n"
                                                     "[ZAG ]\r\nNumMovimientos: 1\r\n"
                                                     "NameMovimiento: Wait\r\n"
                                                     "[ ZIG ]\n NumMovimientos: +1"
                                                     "NameMovimiento: Loop");
    LeeTiposMovimiento(f.c_str());
    TipoMovimiento *zig = FIND_TIPO_MOVIMIENTO("ZIG");
    ASSERT_NE(zig, nullptr);
    EXPECT_EQ(zig->Pasos[0], MOV_LOOP);
    EXPECT_EQ(zig->Pasos[1], MOV_FIN);
    ASSERT_NE(FIND_TIPO_MOVIMIENTO("ZAG"), nullptr);
    EXPECT_EQ(FIND_TIPO_MOVIMIENTO("ZAG")->Pasos[0], MOV_WAIT);
    EXPECT_EQ(FIND_TIPO_MOVIMIENTO("zig"), nullptr);
    EXPECT_EQ(FIND_TIPO_MOVIMIENTO("ZI"), nullptr);
    // Reverse file order on the list: the last record first.
    EXPECT_EQ(ListaTiposMovimiento, zig);
    int n = 0;
    for (TipoMovimiento *t = ListaTiposMovimiento; t; t = t->next) ++n;
    EXPECT_EQ(n, 3);
    LiberaTiposMovimiento();
    EXPECT_EQ(FIND_TIPO_MOVIMIENTO("ZAG"), nullptr);
}

TEST_F(ScriptTest, DataErrorsNameFileAndRecord) {
    struct Caso {
        const char *texto;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"[ A ]\nNumMovimiento: 1\nNameMovimiento: Wait\n",
         "se esperaba la clave \"NumMovimientos:\""},
        {"[ A ]\nnumMovimientos: 1\nNameMovimiento: Wait\n", "registro [A]"},
        {"[ A23456789012345678901234567890 ]\nNumMovimientos: 1\n", "30 caracteres"},
        {"[ A ]\nNumMovimientos: uno\n", "no valido"},
        {"[ A ]\nNumMovimientos: 99999999999\n", "no valido"},
        {"[ A ]\nNumMovimientos: 2\nNameMovimiento: Wait\n", "se esperaba la clave"},
        {"[ A ]\n", "se esperaba la clave"},
        {"[", "registro sin nombre"},
    };
    for (const Caso &c : casos) {
        std::string m = ErrorMovimiento(c.texto);
        EXPECT_NE(m.find(c.mensaje), std::string::npos) << c.texto << " -> " << m;
        EXPECT_NE(m.find("mov_error.scr"), std::string::npos) << m;
    }
}

// The name is one word ended by white space: a "]" written against it is part of
// the name, and the record reads on.
TEST_F(ScriptTest, BracketAgainstTheName) {
    struct Caso {
        const char *texto;
        const char *nombre;
    } casos[] = {
        {"[ A]\nNumMovimientos: 1\nNameMovimiento: Wait\n", "A]"},
        {"[A]\nNumMovimientos: 1\nNameMovimiento: Wait\n", "A]"},
        {"[ A\nNumMovimientos: 1\nNameMovimiento: Wait\n", "A"},
        {"[\tA\t]\tNumMovimientos: 1 NameMovimiento: Wait", "A"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ErrorMovimiento(c.texto), "") << c.texto;
        ASSERT_NE(ListaTiposMovimiento, nullptr) << c.texto;
        EXPECT_STREQ(ListaTiposMovimiento->name, c.nombre) << c.texto;
        EXPECT_EQ(ListaTiposMovimiento->Pasos[0], MOV_WAIT) << c.texto;
        LiberaTiposMovimiento();
    }
}

TEST_F(ScriptTest, FileThatCannotBeOpened) {
    try {
        LeeTiposMovimiento("/no/existe/movement.scr");
        FAIL();
    } catch (const FatalError &e) {
        EXPECT_STREQ(e.what(), "No se puede abrir el fichero /no/existe/movement.scr.\n");
    }
}

// The key-line reader of the data check: every "Key: word" of a record, lines
// without a colon passed over, the record ending at the next "[".
TEST_F(ScriptTest, KeyLinesOfARecordAsTheDataCheckReadsThem) {
    std::string f = mundo::EscribeFichero("claves.scr", "[ A ]\nVelocidad: 14\nsin clave\n"
                                                        "Da\xA4o:2\n  Sound:  x.wav extra\n"
                                                        "[ B ]\nVida: 3\n");
    LectorScript l;
    AbreScript(&l, f.c_str());
    std::vector<std::string> leido;
    char nombre[LONG_NOMBRE_TIPO], clave[LONG_PALABRA], valor[LONG_PALABRA];
    while (BuscaRegistro(&l)) {
        LeeNombreRegistro(&l, nombre);
        leido.push_back(nombre);
        while (LeeLineaClave(&l, clave, sizeof clave, valor, sizeof valor))
            leido.push_back(std::string(clave) + "=" + valor);
    }
    CierraScript(&l);
    EXPECT_EQ(leido, (std::vector<std::string>{"A", "Velocidad=14", "Da\xA4o=2", "Sound=x.wav", "B",
                                               "Vida=3"}));
}

TEST_F(ScriptTest, MitadModo13HalvesOnlyIn320x200) {
    mundo::PreparaModo(MODO_320x200);
    EXPECT_EQ(MitadModo13(7), 3);
    EXPECT_EQ(MitadModo13(-5), -3);
    mundo::PreparaModo(MODO_640x480);
    EXPECT_EQ(MitadModo13(7), 7);
}

TEST_F(ScriptTest, CompruebaTiposFaseRequiresTheKindsCreatedByName) {
    mundo::CargaScriptsBasicos();
    NUBES_ACTIVADAS = 1;
    EXPECT_NO_THROW(CompruebaTiposFase());

    // Each kind the program creates by name, taken away in turn.
    struct Caso {
        void *lista;
        const char *nombre;
        const char *fichero;
    };
    const Caso casos[] = {
        {&ListaTiposCosa, "HUMO", "cosas.scr"},
        {&ListaTiposCosa, "NUBE2", "cosas.scr"},
        {&ListaTiposCosa, "EXPLOSION_PEQUE", "cosas.scr"},
        {&ListaTiposDisparo, "METRALLETA_UP", "Disparos.scr"},
        {&ListaTiposMovimiento, "CAMICACE", "movement.scr"},
    };
    for (const Caso &c : casos) {
        // Rename in place so the record is still freed with its list.
        char *name = nullptr;
        if (c.lista == &ListaTiposCosa) name = FIND_TIPO_COSA(c.nombre)->name;
        if (c.lista == &ListaTiposDisparo) name = FIND_TIPO_DISPARO(c.nombre)->name;
        if (c.lista == &ListaTiposMovimiento) name = FIND_TIPO_MOVIMIENTO(c.nombre)->name;
        ASSERT_NE(name, nullptr);
        name[0] = 'x';
        try {
            CompruebaTiposFase();
            ADD_FAILURE() << c.nombre;
        } catch (const FatalError &e) {
            std::string m = e.what();
            if (c.lista == &ListaTiposMovimiento) {
                EXPECT_NE(m.find("KAMI"), std::string::npos) << m;
            } else {
                EXPECT_NE(m.find(c.nombre), std::string::npos) << m;
            }
            EXPECT_NE(m.find(c.fichero), std::string::npos) << m;
        }
        name[0] = c.nombre[0];
    }
    // Clouds are only needed on stages that have them.
    FIND_TIPO_COSA("NUBE1")->name[0] = 'x';
    NUBES_ACTIVADAS = 0;
    EXPECT_NO_THROW(CompruebaTiposFase());
}

} // namespace
