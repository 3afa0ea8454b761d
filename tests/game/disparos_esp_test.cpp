// Special weapons: flight rules, hits on enemies, homing, the bomb and the script.
#include "nodrizas_fixture.h"

#include "game/requeridos.h"
#include "game/tipos.h"

using namespace nodrizas_test;

namespace {

class DSpecialTest : public MundoNodrizas {
  protected:
    // Builds a kind with damage 10 and one solid block per sprite, coloured 50, 51 and so on; a
    // kind of 0 sprites still gets one block, the tile a beam is drawn with.
    TipoDSpecial *Tipo(const char *name, int32_t direccion, int32_t velocidad, int w = 6,
                       int h = 10, int32_t sprites = 1, int32_t retardo = 0) {
        TipoDSpecial *t = NuevoTipo(&ListaTiposDSpecial, name);
        t->Direccion = direccion;
        t->Velocidad = velocidad;
        t->Daño = 10;
        t->TimeRetardo = retardo;
        t->NumSpr = sprites;
        for (int i = 0; i < (sprites ? sprites : 1); i++)
            t->Spr[i] = mundo::BloqueSolido(w, h, uint8_t(50 + i));
        return t;
    }
    Enemigo *NuevoEnemigo(int16_t x, int16_t y, int16_t vida = 100) {
        // The enemy kind is made once, with one 20x20 sprite of colour 70, and shared by every
        // enemy the test adds.
        if (!tipoEnemigo) {
            tipoEnemigo = NuevoTipo(&ListaTiposEnemigos, "CAZA");
            tipoEnemigo->NumSprNormal = 1;
            tipoEnemigo->SprNormal[0] = mundo::BloqueSolido(20, 20, 70);
        }
        Enemigo *e = static_cast<Enemigo *>(emalloc(sizeof(Enemigo)));
        std::memset(e, 0, sizeof *e);
        e->x = x;
        e->y = y;
        e->Vida = vida;
        e->Tipo = tipoEnemigo;
        list_insert(&ListaEnemigos, e);
        return e;
    }
    TipoEnemigo *tipoEnemigo = nullptr;
};

TEST_F(DSpecialTest, LateralMissilePairPath) {
    TipoDSpecial *t = Tipo("MISIL_LATERAL_UP", DSP_LATERAL_UP, 4);
    // The fourth argument picks whose counters change and the last picks the side: the missile
    // given 4 ends at the head of the list and moves left, the one given 2 moves right.
    CreaDSpecial(100, 300, t, 1, 2);
    CreaDSpecial(100, 300, t, 1, 4);
    DSpecial *izq = ListaDSpecial, *der = ListaDSpecial->next;
    struct Paso {
        int frames;
        int16_t dx, lx, y;
    } pasos[] = {{5, 120, 80, 320}, {5, 140, 60, 300}, {3, 140, 60, 288}};
    // At speed 4 the pair spreads 20 pixels each way while dropping from 300 to 320 in five
    // frames, spreads 20 more while climbing back to 300, then only climbs, 12 pixels in three
    // frames.
    for (const Paso &p : pasos) {
        for (int i = 0; i < p.frames; i++) GestionDSpecial();
        EXPECT_EQ(der->x, p.dx);
        EXPECT_EQ(izq->x, p.lx);
        EXPECT_EQ(der->y, p.y);
        EXPECT_EQ(izq->y, p.y);
    }
    EXPECT_EQ(Player1.SLanzados, 2);
}

TEST_F(DSpecialTest, StraightRulesLeaveTheScreenAndAreDeleted) {
    struct Caso {
        int32_t regla;
        uint8_t lado;
        int16_t x, y;
        int16_t dx, dy;
    } casos[] = {{DSP_UP, 0, 300, 5, 0, -7},       {DSP_DOWN, 0, 300, 470, 0, 7},
                 {DSP_RIGHT, 0, 630, 100, 7, 0},   {DSP_LEFT, 0, 2, 100, -7, 0},
                 {DSP_LATERAL, 2, 630, 100, 7, 0}, {DSP_LATERAL, 4, 2, 100, -7, 0}};
    // Each kind starts near the edge it flies to at speed 7; one frame moves it by 7 and ten more
    // take it off the screen, where it is removed.
    for (const Caso &c : casos) {
        TipoDSpecial *t = Tipo("RECTO", c.regla, 7);
        CreaDSpecial(c.x, c.y, t, 1, c.lado);
        GestionDSpecial();
        ASSERT_NE(ListaDSpecial, nullptr) << c.regla;
        EXPECT_EQ(ListaDSpecial->x, c.x + c.dx) << c.regla;
        EXPECT_EQ(ListaDSpecial->y, c.y + c.dy) << c.regla;
        for (int i = 0; i < 10; i++) GestionDSpecial();
        EXPECT_EQ(ListaDSpecial, nullptr) << c.regla;
        LiberaTiposDSpecial();
    }
}

TEST_F(DSpecialTest, HomingBallWithoutTargetsDriftsToTheMiddleRow) {
    TipoDSpecial *t = Tipo("BOLA_TELEDIRIGIDA", DSP_TELEDIRIGIDO, 6);
    CreaDSpecial(300, 100, t, 1, 0);
    // With no enemies the ball moves 1 pixel a frame toward row 240: 100 + 139 = 239, and twenty
    // frames later it has stopped at 240 with x unchanged.
    for (int i = 0; i < 139; i++) GestionDSpecial();
    EXPECT_EQ(ListaDSpecial->y, 239);
    for (int i = 0; i < 20; i++) GestionDSpecial();
    EXPECT_EQ(ListaDSpecial->y, 240);
    EXPECT_EQ(ListaDSpecial->x, 300);
    // Never deleted for being off the screen.
    ListaDSpecial->y = -500;
    GestionDSpecial();
    EXPECT_EQ(ListaDSpecial->y, -499);
}

TEST_F(DSpecialTest, HomingChoosesTheNearestEnemyAndStopsShort) {
    // Each distance is the sum of the gaps on both axes: 3 + 400, 590 + 0 and 3 + 200.
    NuevoEnemigo(13, 500);  // distance 403
    NuevoEnemigo(600, 100); // 590
    NuevoEnemigo(13, 300);  // 203: the nearest
    int16_t x = 10, y = 100;
    BuscaEnemigoCercano(&x, &y, 6);
    EXPECT_EQ(x, 10); // 16 and back: within a step it stays
    EXPECT_EQ(y, 106);
    // Enemies 1000 or more away are no target.
    while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
    // 900 + 100 is exactly 1000, so this enemy is ignored and the step goes toward row 240
    // instead: y moves from 300 to 299.
    NuevoEnemigo(900, 400);
    x = 0, y = 300;
    BuscaEnemigoCercano(&x, &y, 6);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 299);
}

TEST_F(DSpecialTest, BombRisesThenGoesOffOverTheWholeScreen) {
    // Three sprites and a delay of 2: it explodes on frame (3-1)*(2+1)+1 = 7.
    TipoDSpecial *t = Tipo("BOMBA_ATOMICA", DSP_CAIDA_LIBRE, 3, 6, 10, 3, 2);
    CreaDSpecial(300, 400, t, 2, 0);
    // Six frames at speed 3 only lift the bomb 18 pixels; nothing shakes and no large explosion
    // exists yet.
    for (int i = 0; i < 6; i++) GestionDSpecial();
    ASSERT_NE(ListaDSpecial, nullptr);
    EXPECT_EQ(ListaDSpecial->y, 400 - 6 * 3);
    EXPECT_EQ(TEMBLOR_PANTALLA, 0);
    EXPECT_EQ(CuentaCosas(grande), 0);
    GestionDSpecial();
    EXPECT_EQ(ListaDSpecial, nullptr);
    EXPECT_EQ(TEMBLOR_PANTALLA, 1);
    // On the seventh frame the bomb is removed, the screen shake is set and ten large explosions
    // appear, each within the screen's width and above its bottom.
    EXPECT_EQ(CuentaCosas(grande), 10);
    for (Cosa *c = ListaCosas; c; c = c->next) {
        EXPECT_GE(c->x, 0);
        EXPECT_LT(c->x, XMAX);
        EXPECT_LT(c->y, YMAX);
    }
}

TEST_F(DSpecialTest, BombHitsEveryEnemyOnceOrOnlyTheFirstWithAnExplosion) {
    for (bool conExplosion : {false, true}) {
        // A single sprite makes the bomb go off on its first frame; the enemy at y 700 keeps its
        // full life in both passes.
        TipoDSpecial *t = Tipo("BOMBA_ATOMICA", DSP_CAIDA_LIBRE, 3, 6, 10, 1);
        t->TipoExplosion = conExplosion ? explo : nullptr;
        Enemigo *a = NuevoEnemigo(100, 100);
        Enemigo *b = NuevoEnemigo(400, 300); // first in the list
        Enemigo *fuera = NuevoEnemigo(100, 700);
        CreaDSpecial(300, 400, t, 1, 0);
        GestionDSpecial();
        EXPECT_EQ(b->Vida, 90) << conExplosion;
        EXPECT_EQ(a->Vida, conExplosion ? 100 : 90) << conExplosion;
        EXPECT_EQ(fuera->Vida, 100);
        EXPECT_EQ(Player1.SAcertados, conExplosion ? 1 : 2);
        while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
        LiberaTiposDSpecial();
        // Clears the hit count so the second pass is checked from zero.
        Player1.SAcertados = 0;
    }
}

TEST_F(DSpecialTest, PiercingKindHitsEveryFrameOfOverlap) {
    TipoDSpecial *t = Tipo("MISIL_UP", DSP_UP, 1);
    Enemigo *e = NuevoEnemigo(300, 280, 100);
    CreaDSpecial(305, 295, t, 1, 0);
    for (int i = 0; i < 3; i++) GestionDSpecial();
    // At speed 1 with no explosion kind the missile overlaps the enemy on three frames, takes 10
    // each time and stays in the list.
    EXPECT_EQ(e->Vida, 70);
    EXPECT_EQ(Player1.SAcertados, 3);
    EXPECT_NE(ListaDSpecial, nullptr);

    // With an explosion kind: one hit, used up, the explosion centred on its corner.
    t->TipoExplosion = explo;
    GestionDSpecial();
    EXPECT_EQ(ListaDSpecial, nullptr);
    EXPECT_EQ(e->Vida, 60);
    ASSERT_EQ(CuentaCosas(explo), 1);
    EXPECT_EQ(ListaCosas->x, 305 - 5);
    EXPECT_EQ(ListaCosas->y, 292 - 5);
}

TEST_F(DSpecialTest, LaserBeamDrawsAColumnAndHitsAlongIt) {
    // A kind with no sprites, speed 100 and a 6x50 tile, fired for owner 2, is drawn and
    // hit-tested as a column.
    TipoDSpecial *t = Tipo("LASER_ID4", DSP_UP, 100, 6, 50, 0);
    Enemigo *e = NuevoEnemigo(300, 20);
    CreaDSpecial(305, 300, t, 2, 0);
    GestionDSpecial();
    EXPECT_EQ(mundo::Pixel(307, 320), 50); // tiles from its y
    EXPECT_EQ(mundo::Pixel(307, 5), 50);   // up to the top
    // One frame moves the beam from 300 to 200, and the enemy at row 20 under the column loses 10.
    EXPECT_EQ(ListaDSpecial->y, 200);
    EXPECT_EQ(e->Vida, 90);
    for (int i = 0; i < 3; i++) GestionDSpecial();
    EXPECT_EQ(ListaDSpecial, nullptr); // deleted once its tip is at the top
    EXPECT_EQ(Player2.SAcertados, 2);  // a column of no height hits nothing
}

TEST_F(DSpecialTest, ReadsTheScriptAndRejectsBadData) {
    Escribe("DSpecial.scr",
            "Armas especiales\n[ MISIL_UP ]\nDireccion: UP\nVelocidad: 7\nDa\xA4o: 25\n"
            "TipoExplosion: EXPLO\nTimeRetardo: 1\nNumSpr: 2\nNameSpr: 6x10.pcx\n"
            "NameSpr: 6x12.pcx\nNameDMenu: 16x16.pcx\nSound: nada.wav\n"
            "[ LASER_ID4 ]\nDireccion: UP\nVelocidad: 9\nDa\xA4o: 2\nTipoExplosion: NONE\n"
            "TimeRetardo: 0\nNumSpr: 0\nNameSpr: 6x50.pcx\nNameDMenu: 16x16.pcx\n"
            "Sound: nada.wav\n");
    // The script is read in 320x200, so speed 7 becomes 3 and the 12-high second sprite becomes 6
    // high, while damage stays 25.
    mundo::PreparaModo(MODO_320x200);
    mundo::UsaSpritesFicticios();
    LeeTiposDSpecial("DSpecial.scr");
    TipoDSpecial *m = FIND_TIPO_DSPECIAL("MISIL_UP");
    TipoDSpecial *l = FIND_TIPO_DSPECIAL("LASER_ID4");
    ASSERT_TRUE(m && l);
    EXPECT_EQ(m->Direccion, DSP_UP);
    EXPECT_EQ(m->Velocidad, 3);
    EXPECT_EQ(m->Daño, 25);
    EXPECT_EQ(m->TipoExplosion, explo);
    EXPECT_EQ(m->NumSpr, 2);
    EXPECT_EQ(get_y(m->Spr[1]), 6);
    EXPECT_NE(m->DMenu, nullptr);
    EXPECT_EQ(l->TipoExplosion, nullptr); // no such thing: pierces
    EXPECT_EQ(l->NumSpr, 0);
    EXPECT_NE(l->Spr[0], nullptr);
    try {
        // Only two of the required kinds are defined, so the check fails and its message names
        // MISIL_LATERAL_UP.
        CompruebaTiposScript(ScriptTipos::DSpecial);
        ADD_FAILURE() << "missing kinds accepted";
    } catch (const FatalError &e) {
        EXPECT_NE(std::string(e.what()).find("MISIL_LATERAL_UP"), std::string::npos) << e.what();
    }
    LiberaTiposDSpecial();

    // Each text breaks one rule: an unknown direction, a direction in lowercase, 31 sprites, and
    // the damage key spelt Dano.
    const char *textos[] = {
        "[ X ]\nDireccion: ARRIBA\n",
        "[ X ]\nDireccion: up\n",
        "[ X ]\nDireccion: UP\nVelocidad: 1\nDa\xA4o: 1\nTipoExplosion: NONE\n"
        "TimeRetardo: 0\nNumSpr: 31\n",
        "[ X ]\nDireccion: UP\nVelocidad: 1\nDano: 1\n",
    };
    for (int i = 0; i < 4; i++) Escribe(("dsp" + std::to_string(i) + ".scr").c_str(), textos[i]);
    CompruebaScriptsRechazados(
        {
            {"dsp0.scr", "Error al asignar direccion a un dspecial.", "ARRIBA"},
            {"dsp1.scr", "Error al asignar direccion a un dspecial.", "up"},
            {"dsp2.scr", "NumSpr", nullptr},
            {"dsp3.scr", "Da", nullptr},
        },
        "X", [](const std::string &f) {
            LiberaTiposDSpecial(); // what the case before left half read
            LeeTiposDSpecial(f.c_str());
        });
    LiberaTiposDSpecial();
}

TEST_F(DSpecialTest, StageCheckNamesTheMissingBombExplosion) {
    // Defining all six required kinds lets the special-weapon check pass; removing the large
    // explosion kind afterwards makes the check of things fail by that name.
    for (const char *n : {"MISIL_UP", "MISIL_LATERAL_UP", "BOLA_TELEDIRIGIDA", "BARRIDO_LATERAL",
                          "BOMBA_ATOMICA", "LASER_ID4"})
        Tipo(n, DSP_UP, 1);
    CompruebaTiposScript(ScriptTipos::DSpecial);
    for (int i = 0; i < grande->NumSpr; i++) freeblock(grande->Spr[i]);
    list_delete(&ListaTiposCosa, grande);
    grande = nullptr;
    try {
        CompruebaTiposScript(ScriptTipos::Cosas);
        ADD_FAILURE() << "no error";
    } catch (const FatalError &e) {
        EXPECT_NE(std::string(e.what()).find("EXPLOSION_GRANDE"), std::string::npos);
    }
}

} // namespace
