// Items: effects by name and their caps, shot-kind items, the pick-up rule and
// the per-frame drift, and reading "items.scr".
#include "player_fixture.h"
#include "graph/font.h"

using namespace fixture;

namespace {

// Player 1 starts at (100, 300) with no money and speed 8; player 2 is placed at (1000, 1000),
// where it overlaps none of the items the tests create.
class Items : public Mundo {
  protected:
    void SetUp() override {
        Mundo::SetUp();
        PreparaPlayer(&Player1, 100, 300);
        PreparaPlayer(&Player2, 1000, 1000);
        Player1.Dinero = 0;
        Player1.Velocidad = 8;
    }
};

// Each case makes an item kind with the given name and picks it up with a fresh state: "+1" raises
// a level below 4 and pays 100 from 4 on; VELOCIDAD goes 13 to 15 but leaves 14 alone; ENERGIA
// adds 10 only below 100; DINERIN pays 5.
TEST_F(Items, BuiltInEffectsAndTheirCaps) {
    struct Caso {
        const char *nombre;
        int32_t nivel;
        int16_t velocidad, energia;
        int32_t dinero_esperado, nivel_esperado;
        int16_t velocidad_esperada, energia_esperada;
    } casos[] = {
        {"DINERIN", 1, 8, 100, 5, 1, 8, 100},     {"+1", 1, 8, 100, 0, 2, 8, 100},
        {"+1", 3, 8, 100, 0, 4, 8, 100},          {"+1", 4, 8, 100, 100, 4, 8, 100},
        {"+1", 5, 8, 100, 100, 5, 8, 100},        {"VELOCIDAD", 1, 13, 100, 0, 1, 15, 100},
        {"VELOCIDAD", 1, 14, 100, 0, 1, 14, 100}, {"ENERGIA", 1, 8, 95, 0, 1, 8, 105},
        {"ENERGIA", 1, 8, 99, 0, 1, 8, 109},      {"ENERGIA", 1, 8, 100, 0, 1, 8, 100},
        {"dinerin", 1, 8, 100, 0, 1, 8, 100}, // names match exactly
    };
    for (const Caso &c : casos) {
        TipoItem *t = Nuevo(&ListaTiposItem, c.nombre);
        Player1.Dinero = 0;
        Player1.Armas[ARMA_UP].Nivel = c.nivel;
        Player1.Velocidad = c.velocidad;
        Player1.Energia = c.energia;
        GestionPillaItem(t, &Player1);
        // Failures are tagged with the item name.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Player1.Dinero, c.dinero_esperado);
        EXPECT_EQ(Player1.Armas[ARMA_UP].Nivel, c.nivel_esperado);
        EXPECT_EQ(Player1.Velocidad, c.velocidad_esperada);
        EXPECT_EQ(Player1.Energia, c.energia_esperada);
    }
}

// An item whose name is a shot kind hands out that kind; the slot follows the kind's direction.
TEST_F(Items, ShotKindItemsFillTheSlotOfTheirDirectionOrAddASatellite) {
    TipoDisparo *up = TipoDisparoDe("LASER_UP", DIR_UP, 4, 6, 0, 3);
    TipoDisparo *izq = TipoDisparoDe("LASER_IZQ", DIR_LEFT, 4, 6, 0, 2);
    TipoDisparo *sat = TipoDisparoDe("SATELITE", DIR_CIRCULAR);
    // Made only so a DIR_DIRIGIDO kind exists; the cast keeps the unused variable quiet.
    TipoDisparo *dirigido = TipoDisparoDe("DIRIGIDO", DIR_DIRIGIDO);
    (void)dirigido;

    for (int32_t nivel : {1, 5}) {
        Player1.Armas[ARMA_UP].Nivel = nivel;
        GestionPillaItem(Nuevo(&ListaTiposItem, "LASER_UP"), &Player1);
        EXPECT_EQ(Player1.Armas[ARMA_UP].Tipo, up);
        // In these cases the slot's level ends as the larger of the current level and the kind's:
        // 1 becomes 3, while 5 stays 5.
        EXPECT_EQ(Player1.Armas[ARMA_UP].Nivel, nivel == 1 ? 3 : 5);
    }
    GestionPillaItem(Nuevo(&ListaTiposItem, "LASER_IZQ"), &Player1);
    EXPECT_EQ(Player1.Armas[ARMA_LEFT].Tipo, izq);
    EXPECT_EQ(Player1.Armas[ARMA_LEFT].Nivel, 2);
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Tipo, nullptr);

    GestionPillaItem(Nuevo(&ListaTiposItem, "SATELITE"), &Player1);
    GestionPillaItem(Nuevo(&ListaTiposItem, "DIRIGIDO"), &Player1);
    // Only the circular kind adds a satellite; picking DIRIGIDO adds none.
    ASSERT_EQ(Cuenta(Player1.ListaSatelites), 1);
    EXPECT_EQ(Player1.ListaSatelites->Tipo, sat);
    EXPECT_STREQ(Player1.ListaSatelites->NombreTipo, "SATELITE");

    // A name that is both a built-in effect and a shot kind does both.
    TipoDisparo *din = TipoDisparoDe("DINERIN", DIR_RIGHT, 4, 6, 0, 4);
    GestionPillaItem(Nuevo(&ListaTiposItem, "DINERIN"), &Player1);
    EXPECT_EQ(Player1.Dinero, 5);
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Tipo, din);
    EXPECT_EQ(Player1.Armas[ARMA_RIGHT].Nivel, 4);
}

// An item is taken when one of its corners lies strictly inside the ship's box; touching an edge
// or covering the whole ship is not enough.
TEST_F(Items, PickUpNeedsAnItemEdgeStrictlyInsideTheShip) {
    // Ship box: (100, 300) - (132, 340).
    struct Caso {
        int16_t x1, y1, x2, y2;
        uint8_t cogido;
    } casos[] = {
        {110, 310, 120, 320, 1}, // inside
        {90, 290, 101, 301, 1},  // bottom-right corner just inside
        {131, 339, 150, 350, 1}, // top-left corner just inside
        {80, 290, 100, 310, 0},  // right edge on the ship's left edge
        {132, 310, 140, 320, 0}, // left edge on the ship's right edge
        {90, 290, 150, 350, 0},  // covers the whole ship
        {110, 280, 120, 300, 0}, // above
    };
    TipoItem *t = Nuevo(&ListaTiposItem, "DINERIN");
    for (const Caso &c : casos) {
        Player1.Dinero = 0;
        EXPECT_EQ(CalculaColisionItems(c.x1, c.y1, c.x2, c.y2, t, &Player1), c.cogido)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // The call both tests and applies the item, so money moves only when it returns 1.
        EXPECT_EQ(Player1.Dinero, c.cogido ? 5 : 0);
    }
}

TEST_F(Items, ItemsDriftLoopTheirSpritesAndGoToTheFirstShip) {
    TipoItem *t = Nuevo(&ListaTiposItem, "DINERIN");
    // Three 10x10 blocks in distinct colours, so each animation frame can be told apart.
    t->NumSpr = 3;
    for (int i = 0; i < 3; i++) t->Spr[i] = Bloque(10, 10, uint8_t(30 + i));

    CreaItem(300, 100, t);
    std::vector<int> frames;
    for (int i = 0; i < 4; i++) {
        frames.push_back(ListaItems->Frame);
        GestionItems();
    }
    // Frame is read before each call: it wraps after the third sprite, and each call also drifts
    // the item one scroll step.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(ListaItems->y, 100 + 4 * VELOCIDAD_SCROLL);
    // Its name is written over it in colour 108, every glyph pixel ringed with
    // ink where the glyph does not cover it.
    int etiqueta = 0, sin_tinta = 0;
    // The label lies in rows 106..115 from x 300; each pixel in colour 108 must have all eight
    // neighbours either 108 or ink.
    for (int y = 106; y < 116; y++)
        for (int x = 300; x < 340; x++) {
            if (abuf[y * XMAX + x] != 108) continue;
            etiqueta++;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    uint8_t c = abuf[(y + dy) * XMAX + x + dx];
                    if (c != 108 && c != COLOR_TINTA) sin_tinta++;
                }
        }
    EXPECT_GT(etiqueta, 0);
    EXPECT_EQ(sin_tinta, 0);

    // Leaves past the bottom edge.
    ListaItems->y = static_cast<int16_t>(YMAX - VELOCIDAD_SCROLL);
    GestionItems();
    EXPECT_NE(ListaItems, nullptr);
    GestionItems();
    EXPECT_EQ(ListaItems, nullptr);

    // Both ships over it: player 1 takes it.
    PreparaPlayer(&Player2, 100, 300);
    Player2.Dinero = 0;
    // One drift puts it at (110, 310), inside both ships, as in the first pick-up case.
    CreaItem(110, 310 - VELOCIDAD_SCROLL, t);
    GestionItems();
    EXPECT_EQ(ListaItems, nullptr);
    EXPECT_EQ(Player1.Dinero, 5);
    EXPECT_EQ(Player2.Dinero, 0);

    // A ship parked out of the game picks nothing up: the other one does.
    Player1.x = Player1.y = 1000;
    CreaItem(110, 310 - VELOCIDAD_SCROLL, t);
    GestionItems();
    EXPECT_EQ(ListaItems, nullptr);
    EXPECT_EQ(Player1.Dinero, 5);
    EXPECT_EQ(Player2.Dinero, 5);
}

TEST_F(Items, ReadsScriptAndRejectsOversizedRecords) {
    auto dir = Directorio();
    EscribePcx(dir / "i.pcx", 6, 6, 9);
    // "+1" gets one 6x6 sprite; VACIO with no sprites leaves Spr[0] null.
    EscribeTexto(dir / "items.scr", "items\n[ +1 ]\nNumSpr: 1\nNameSpr: i.pcx\n"
                                    "[ VACIO ]\nNumSpr: 0\n");
    LeeTiposItem("items.scr");
    ASSERT_NE(FIND_TIPO_ITEM("+1"), nullptr);
    EXPECT_EQ(FIND_TIPO_ITEM("+1")->NumSpr, 1);
    EXPECT_EQ(get_y(FIND_TIPO_ITEM("+1")->Spr[0]), 6);
    EXPECT_EQ(FIND_TIPO_ITEM("VACIO")->Spr[0], nullptr);
    CreaItem(0, 0, FIND_TIPO_ITEM("VACIO"));
    GestionItems(); // no sprite: only the label
    // Freeing the kinds also empties the live item list.
    LiberaTiposItem();
    EXPECT_EQ(ListaItems, nullptr);

    // A record asking for 40 sprites is rejected; the message must name the file and the record.
    TrapFatal trap;
    EscribeTexto(dir / "items.scr", "[ MUCHOS ]\nNumSpr: 40\n");
    try {
        LeeTiposItem("items.scr");
        // Reached only if reading did not raise the error.
        ADD_FAILURE();
    } catch (const FatalError &e) {
        EXPECT_NE(std::string(e.what()).find("items.scr, registro [MUCHOS]"), std::string::npos)
            << e.what();
    }
    LiberaTiposItem();
}

} // namespace
