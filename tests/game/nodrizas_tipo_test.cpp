// Part kinds read from "nodrizas.scr": one private copy per node.
#include "nodrizas_fixture.h"

using namespace nodrizas_test;

namespace {

class TipoNodrizaTest : public MundoNodrizas {};

TEST_F(TipoNodrizaTest, ReadsTheNamedRecordWithItsPictures) {
    // Each load is expected to give a fresh kind that the caller hands back with
    // Borra_Tipo_Nodriza, as every case here does before it ends.
    TipoNodriza *t = Load_Tipo_Nodrizahehe("TORRETA");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "TORRETA");
    EXPECT_EQ(t->NumSprNormal, 1);
    // The base turret record names a 20-pixel-wide picture; in 640x480 it is kept at that size,
    // unlike the 320x200 case below.
    EXPECT_EQ(get_x(t->SprNormal[0]), 20);
    EXPECT_EQ(t->NumSprMuerto, 1);
    ASSERT_NE(t->SprMuerto[0], nullptr);
    EXPECT_EQ(t->Vida, 30);
    EXPECT_EQ(t->Velocidad, 4);
    EXPECT_EQ(t->RetardoDisparo, 9);
    EXPECT_EQ(t->TipoDisparo, nullptr);
    EXPECT_EQ(t->TipoExplosion, exploTorreta);
    EXPECT_EQ(t->NumExplosiones, 2);
    EXPECT_EQ(t->Colision, 1);
    EXPECT_EQ(t->Movimiento, nullptr); // "NINGUNO" is no pattern
    EXPECT_EQ(t->Puntuacion, 7);
    Borra_Tipo_Nodriza(t);

    TipoNodriza *m = Load_Tipo_Nodrizahehe("MOVIL");
    ASSERT_NE(m, nullptr);
    // The movement name is looked up in the movement kind list, so "BAJA" resolves to the very
    // record that FIND_TIPO_MOVIMIENTO returns.
    EXPECT_EQ(m->Movimiento, FIND_TIPO_MOVIMIENTO("BAJA"));
    Borra_Tipo_Nodriza(m);
    // Handing back a null kind is expected to do nothing, so a failed load can be passed straight
    // to Borra_Tipo_Nodriza.
    Borra_Tipo_Nodriza(nullptr);
}

TEST_F(TipoNodrizaTest, UnknownNameOrMissingScriptGivesNull) {
    // An unknown name, a name in another case or a missing script all give null rather than a
    // fatal error.
    EXPECT_EQ(Load_Tipo_Nodrizahehe("NO_EXISTE"), nullptr);
    EXPECT_EQ(Load_Tipo_Nodrizahehe("torreta"), nullptr); // names are case-sensitive
    std::filesystem::remove("nodrizas.scr");
    EXPECT_EQ(Load_Tipo_Nodrizahehe("TORRETA"), nullptr);
}

TEST_F(TipoNodrizaTest, OnlyNoExactlyClearsTheFlags) {
    struct Caso {
        const char *texto;
        uint8_t esperado;
    } casos[] = {{"YES", 1}, {"no", 1}, {"SI", 1}, {"NO", 0}};
    for (const Caso &c : casos) {
        Pieza p = PiezasBase()[1];
        p.colision = c.texto;
        EscribeScript({p});
        TipoNodriza *t = Load_Tipo_Nodrizahehe("TORRETA");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Colision, c.esperado) << c.texto;
        Borra_Tipo_Nodriza(t);
    }
}

TEST_F(TipoNodrizaTest, SpeedAndPicturesHalvedIn320x200) {
    Pieza p = PiezasBase()[1];
    // A negative speed of -5 halves to -3 in 320x200, so the halving does not truncate toward
    // zero, which would give -2.
    p.velocidad = -5;
    EscribeScript({p});
    mundo::PreparaModo(MODO_320x200);
    mundo::UsaSpritesFicticios();
    TipoNodriza *t = Load_Tipo_Nodrizahehe("TORRETA");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Velocidad, -3);
    EXPECT_EQ(get_x(t->SprNormal[0]), 10);
    Borra_Tipo_Nodriza(t);
}

TEST_F(TipoNodrizaTest, EveryNodeOwnsItsCopy) {
    // Two nodes of the same kind get separate copies, so changing one copy's speed leaves the
    // other at the record's 4.
    NodoNodriza *a = EnPantalla("MOVIL", 10, 10);
    NodoNodriza *b = EnPantalla("MOVIL", 200, 10);
    ASSERT_NE(a->Tipo, b->Tipo);
    a->Tipo->Velocidad += 5; // a homing speed-up of one part
    EXPECT_EQ(b->Tipo->Velocidad, 4);
    // A node starts with its kind's life of 100 and shares its kind's movement pattern.
    EXPECT_EQ(a->Vida, 100);
    EXPECT_EQ(a->Movimiento, a->Tipo->Movimiento);
}

// A fault in any record is fatal and names the file and the record; the kind in
// hand is given back (the fixture checks for leaks).
TEST_F(TipoNodrizaTest, DataErrorsAreFatalWithAMessage) {
    struct Caso {
        const char *que;
        std::string script;
        const char *pide;
        const char *mensaje;
    };
    Pieza torreta = PiezasBase()[1];
    Pieza sinDisparo = torreta;
    sinDisparo.disparo = "LASER_RARO";
    Pieza sinExplosion = torreta;
    sinExplosion.explosion = "NADA";
    std::string base = Registro(torreta);
    // Replaces the first occurrence of de in the base record; de must occur there, since find
    // would return npos and std::string::replace would then throw std::out_of_range.
    auto cambia = [&](const std::string &de, const std::string &a) {
        std::string s = base;
        s.replace(s.find(de), de.size(), a);
        return s;
    };
    // An 11-entry sprite list, which the "too many sprites" case expects the reader to reject as
    // too long.
    std::string once = "NumSprNormal: 11\n";
    for (int i = 0; i < 11; i++) once += "NameSpr: 4x4.pcx\n";
    Caso casos[] = {
        {"shot kind", Registro(sinDisparo), "TORRETA", "Error al asignar disparo a nodriza."},
        {"explosion", Registro(sinExplosion), "TORRETA", "Error al asignar explosion a nodriza."},
        {"too many sprites", cambia("NumSprNormal: 1\nNameSpr: 20x20_31.pcx\n", once), "TORRETA",
         "NumSprNormal"},
        {"no sprites", cambia("NumSprNormal: 1\nNameSpr: 20x20_31.pcx\n", "NumSprNormal: 0\n"),
         "TORRETA", "NumSprNormal"},
        {"negative wreck count", cambia("NumSprMuerto: 1", "NumSprMuerto: -1"), "TORRETA",
         "NumSprMuerto"},
        {"misspelt key", cambia("Vida:", "Vide:"), "TORRETA", "Vida"},
        {"keys out of order", cambia("Velocidad: 4\nVida: 30", "Vida: 30\nVelocidad: 4"), "TORRETA",
         "Velocidad"},
        {"cut short", base.substr(0, base.find("Colision")), "TORRETA", "Colision"},
    };
    for (const Caso &c : casos) {
        Escribe("nodrizas.scr", c.script);
        // The lambda both loads and hands back, so a case that unexpectedly succeeds still leaves
        // nothing allocated.
        Salida s = CapturaFatal([&] { Borra_Tipo_Nodriza(Load_Tipo_Nodrizahehe(c.pide)); });
        ASSERT_TRUE(s.ocurrio) << c.que << ": no error";
        // For the two assignment errors the message is exactly the game's own text, and the file
        // and record are expected in the output just before it, starting with "Fichero
        // nodrizas.scr, registro [TORRETA]: ".
        if (std::string(c.mensaje).find("Error al asignar") == 0) {
            // The game's own text alone, the place on the line before.
            EXPECT_EQ(s.mensaje, c.mensaje) << c.que;
            EXPECT_EQ(s.antes.rfind("Fichero nodrizas.scr, registro [TORRETA]: ", 0), 0u)
                << s.antes;
        } else {
            EXPECT_NE(s.mensaje.find(c.mensaje), std::string::npos) << c.que << ": " << s.mensaje;
            EXPECT_NE(s.mensaje.find("nodrizas.scr"), std::string::npos) << c.que;
        }
        // Called after every case, failed or not, before the next script is written.
        LiberaLecturaNodrizas();
    }
}

// Records that are not asked for are passed over: their faults, names of any
// length and unknown kinds are not reported.
TEST_F(TipoNodrizaTest, RecordsNotAskedForAreNotChecked) {
    Pieza torreta = PiezasBase()[1];
    Pieza rara = PiezasBase()[0];
    rara.disparo = "LASER_RARO";
    rara.explosion = "NADA";
    std::string buena = Registro(torreta);
    std::string rota = Registro(PiezasBase()[0]);
    // The 5 is the length of "Vida:", so only the key's last letter changes and the rest of the
    // broken record stays the same.
    rota.replace(rota.find("Vida:"), 5, "Vide:");
    struct Caso {
        const char *que;
        std::string script;
    } casos[] = {
        {"misspelt key before", rota + buena},
        {"cut short before", rota.substr(0, rota.find("Velocidad")) + buena},
        {"unknown kinds before", Registro(rara) + buena},
        {"long name before", "[ " + std::string(30, 'N') + " ]\nNumSprNormal: x\n" + buena},
        {"name against its bracket before", "[ CUERPO]\nbasura\n" + buena},
    };
    for (const Caso &c : casos) {
        Escribe("nodrizas.scr", c.script);
        // An ASSERT inside the lambda returns only from the lambda, and the fatal error capture
        // still reports whether the load failed.
        Salida s = CapturaFatal([] {
            TipoNodriza *t = Load_Tipo_Nodrizahehe("TORRETA");
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->Vida, 30);
            Borra_Tipo_Nodriza(t);
        });
        EXPECT_FALSE(s.ocurrio) << c.que << ": " << s.mensaje;
        LiberaLecturaNodrizas();
    }
}

} // namespace
