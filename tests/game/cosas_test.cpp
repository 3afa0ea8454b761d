// Things: reading "cosas.scr", the per-frame animation and age, the voice
// rotation of their sounds.
#include "player_fixture.h"

#include "graph/transpa.h"

using namespace fixture;

namespace {

class Things : public Mundo {};

// Runs the list until the thing is gone; returns the sprite index shown on each frame.
std::vector<int> FramesDibujados(TipoCosa *t) {
    CreaCosa(0, 0, t);
    std::vector<int> vistos;
    // Frame is recorded before each GestionCosas call, so the first entry is the value the thing
    // was created with; the cap of 1000 ends the loop for a thing that never leaves the list.
    while (ListaCosas && vistos.size() < 1000) {
        vistos.push_back(ListaCosas->Frame);
        GestionCosas();
    }
    return vistos;
}

TEST_F(Things, ThingLivesItsAgeAndStopsOnItsLastSprite) {
    // The thing holds each sprite for retardo + 1 frames and stays on its last sprite until its
    // age runs out, as in {0, 3, 2}: sprite 0, then 1 four times.
    struct Caso {
        int32_t retardo, vida, numSpr;
        std::vector<int> frames;
    } casos[] = {
        {0, 3, 2, {0, 1, 1, 1, 1}}, {1, 0, 1, {0, 0, 0, 0}},
        {0, 1, 5, {0, 1, 2}},       {2, 1, 3, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {0, 0, 0, {0, 0}}, // no sprite at all: nothing drawn, same age
    };
    for (const Caso &c : casos) {
        TipoCosa *t = TipoCosaDe("EXPLO", c.retardo, c.vida, c.numSpr);
        EXPECT_EQ(FramesDibujados(t), c.frames)
            << "retardo " << c.retardo << " vida " << c.vida << " sprites " << c.numSpr;
        // The length depends only on age and delay: for retardo 2 and vida 1 it is (1 + 2) * (2 +
        // 1) = 9, whatever the sprite count.
        EXPECT_EQ(int(c.frames.size()), (c.vida + 2) * (c.retardo + 1));
    }
}

TEST_F(Things, ThingMovesByItsSpeedAndDrawsWhereItWas) {
    TipoCosa *nube = TipoCosaDe("NUBE1", 0, 10, 1, 3, 4, 4);
    CreaCosa(100, -2, nube);
    // One frame moves y from -2 to 1, so this kind falls 3 pixels a frame, yet it is drawn where
    // it was before the move.
    GestionCosas();
    EXPECT_EQ(ListaCosas->y, 1);
    // Drawn at y = -2 (clipped), so rows 0 and 1 hold the sprite's bottom rows.
    EXPECT_EQ(abuf[1 * XMAX + 100], 10);
    EXPECT_EQ(abuf[2 * XMAX + 100], 0);
    GestionCosas();
    EXPECT_EQ(ListaCosas->y, 4);
}

TEST_F(Things, TranslucentThingGoesThroughTheTable) {
    TipoCosa *humo = TipoCosaDe("HUMO", 0, 5, 1);
    humo->Transparente = 1;
    _ValTransp[10][0] = 77; // what sprite colour 10 over black turns into
    CreaCosa(10, 10, humo);
    GestionCosas();
    // The pixel at (12, 12) lies inside the sprite placed at (10, 10) and holds the table's value
    // instead of colour 10.
    EXPECT_EQ(abuf[12 * XMAX + 12], 77);
    // Sets the entry back to 0 so later tests do not read the 77.
    _ValTransp[10][0] = 0;
}

TEST_F(Things, SoundVoicesRunFourThenFiveToSeven) {
    TipoCosa *t = TipoCosaDe("EXPLO", 0, 0, 1);
    std::vector<int> canales;
    // CanalCosa is read before each creation: the first thing takes voice 4, and after it the
    // voices cycle through 5, 6 and 7 without returning to 4.
    for (int i = 0; i < 8; i++) {
        canales.push_back(CanalCosa);
        CreaCosa(0, 0, t);
    }
    EXPECT_EQ(canales, (std::vector<int>{4, 5, 6, 7, 5, 6, 7, 5}));
}

TEST_F(Things, NullKindCreatesNothingAndCentredUsesTheMiddleSprite) {
    CreaCosa(1, 2, nullptr);
    CreaCosaCentrada(1, 2, nullptr);
    EXPECT_EQ(ListaCosas, nullptr);
    TipoCosa *t = TipoCosaDe("EXPLO", 0, 0, 3);
    freeblock(t->Spr[1]);
    t->Spr[1] = Bloque(10, 20);
    CreaCosaCentrada(100, 100, t);
    // Centred creation subtracts half the sprite's size: 100 - 10 / 2 = 95 across and 100 - 20 / 2
    // = 90 down.
    EXPECT_EQ(ListaCosas->x, 95);
    EXPECT_EQ(ListaCosas->y, 90);
}

TEST_F(Things, ReadsScriptWithCommentsAndHalvesSpeedIn320x200) {
    // Both modes read the same script; in 320x200 widths and speeds are halved, with 8 becoming 4,
    // -5 becoming -3 and 1 becoming 0.
    for (int16_t modo : {MODO_640x480, MODO_320x200}) {
        Prepara(modo);
        auto dir = Directorio();
        EscribePcx(dir / "a.pcx", 8, 4, 3);
        EscribePcx(dir / "b.pcx", 8, 4, 4);
        // The script has free text before the first bracket and between records, two keys on one
        // indented line, a lowercase yes that reads as not transparent, and two records named
        // HUMO.
        EscribeTexto(dir / "cosas.scr",
                     "Cosas del juego: todo antes del primer corchete es comentario\n"
                     "[ HUMO ]\nTimeRetardo: 2\nVida: 7\nNumSpr: 2\nNameSpr: a.pcx\n"
                     "NameSpr: b.pcx\nSound: NONE\nTransparente: YES\nVelocidad: -5\n"
                     "texto entre registros\n"
                     "[ NUBE1 ]\n  TimeRetardo:0 Vida: 1\nNumSpr: 0\nSound: x\n"
                     "Transparente: yes\nVelocidad: 1\n"
                     "[ HUMO ]\nTimeRetardo: 9\nVida: 0\nNumSpr: 0\nSound: x\n"
                     "Transparente: NO\nVelocidad: 0\n");
        LeeTiposCosa("cosas.scr");
        ASSERT_EQ(Cuenta(ListaTiposCosa), 3);
        // The later of two records of one name is found.
        EXPECT_EQ(FIND_TIPO_COSA("HUMO")->TimeRetardo, 9);
        EXPECT_EQ(FIND_TIPO_COSA("humo"), nullptr);
        // The first HUMO record sits third of three, so records are put at the head of the list as
        // they are read.
        TipoCosa *humo = ListaTiposCosa->next->next;
        EXPECT_EQ(humo->Vida, 7);
        EXPECT_EQ(humo->NumSpr, 2);
        ASSERT_NE(humo->Spr[1], nullptr);
        EXPECT_EQ(get_x(humo->Spr[1]), modo == MODO_320x200 ? 4 : 8);
        EXPECT_EQ(humo->Transparente, 1);
        EXPECT_EQ(humo->Velocidad, modo == MODO_320x200 ? -3 : -5);
        TipoCosa *nube = FIND_TIPO_COSA("NUBE1");
        EXPECT_EQ(nube->Spr[0], nullptr);
        EXPECT_EQ(nube->Transparente, 0);
        EXPECT_EQ(nube->Velocidad, modo == MODO_320x200 ? 0 : 1);
        // Freeing the kinds also removes this thing made from one of them, as the empty ListaCosas
        // below shows.
        CreaCosa(0, 0, nube);
        LiberaTiposCosa();
        EXPECT_EQ(ListaTiposCosa, nullptr);
        EXPECT_EQ(ListaCosas, nullptr);
    }
}

TEST_F(Things, DataErrorsNameFileAndRecord) {
    TrapFatal trap;
    auto dir = Directorio();
    EscribePcx(dir / "a.pcx", 8, 4, 3);
    const std::string bien = "TimeRetardo: 0\nVida: 1\nNumSpr: 0\nSound: x\nTransparente: NO\n"
                             "Velocidad: 0\n";
    // The cases: a key without its colon, an unknown key, a 30-character name where only the file
    // name is looked for, 31 sprites, a negative delay, fewer sprite names than NumSpr, and a
    // missing picture file.
    struct Caso {
        std::string texto, esperado;
    } casos[] = {
        {"[ HUMO ]\nTimeRetardo: 0\nVida 1\n", "cosas.scr, registro [HUMO]"},
        {"[ HUMO ]\nTiempo: 0\n", "cosas.scr, registro [HUMO]"},
        {"[ " + std::string(30, 'N') + " ]\n" + bien, "cosas.scr"},
        {"[ HUMO ]\nTimeRetardo: 0\nVida: 1\nNumSpr: 31\n", "HUMO"},
        {"[ HUMO ]\nTimeRetardo: -1\nVida: 1\n", "HUMO"},
        {"[ HUMO ]\nTimeRetardo: 0\nVida: 1\nNumSpr: 2\nNameSpr: a.pcx\n", "HUMO"},
        {"[ BIEN ]\n" + bien +
             "[ HUMO ]\nTimeRetardo: 0\nVida: 1\nNumSpr: 1\nNameSpr: "
             "falta.pcx\n",
         "falta.pcx"},
    };
    for (const Caso &c : casos) {
        EscribeTexto(dir / "cosas.scr", c.texto);
        try {
            LeeTiposCosa("cosas.scr");
            ADD_FAILURE() << "no error for: " << c.texto;
        } catch (const FatalError &e) {
            EXPECT_NE(std::string(e.what()).find(c.esperado), std::string::npos) << e.what();
        }
        // Clears whatever the failed read left before the next case.
        LiberaTiposCosa();
    }
    EXPECT_THROW(LeeTiposCosa("no_existe.scr"), FatalError);
}

} // namespace
