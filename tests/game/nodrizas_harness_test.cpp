// A stage with a mothership under rain, fought headless with the special weapons:
// a turret is shot to a smoking wreck, then the whole ship is brought down.
#include <gtest/gtest.h>

#include <string>

#include "game/cosas.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "game/lluvia.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "game/support/nodrizas_harness.h"
#include "game/support/stage_harness.h"
#include "graph/graph.h"

namespace {

std::string Pieza(const char *nombre, const char *spr, const char *muerto, int vida, int puntos,
                  const char *colision = "YES") {
    return std::string("[ ") + nombre + " ]\nNumSprNormal: 2\nNameSpr: " + spr +
           "\nNameSpr: " + spr + "\nNumSprDisparo: 0\nNumSprMuerto: " + (muerto ? "1" : "0") +
           (muerto ? std::string("\nNameSpr: ") + muerto : std::string()) +
           "\nVelocidad: 0\nVida: " + std::to_string(vida) +
           "\nRetardoDisparo: 20\nTipoDisparo: NONE\nNumExplosiones: 4\nTipoExplosion: EXPLO\n"
           "Colision: " +
           colision +
           "\nPrincipal: NO\nMovimiento: NINGUNO\nPuntuacion: " + std::to_string(puntos) + "\n";
}

int Partes(const NodoNodriza *n) {
    int k = 1;
    for (const NodoNodriza *c = n->PrimerHijo; c; c = c->next) k += Partes(c);
    return k;
}

// Selects the special weapon and fires it once (one press, one shot).
void Dispara(int32_t especial) {
    for (int i = 0; i < 6 && Player1.EspecialActual != especial; i++) {
        harness::Tecla(harness::TECLA_CAMBIO, true);
        harness::Frame();
        harness::Tecla(harness::TECLA_CAMBIO, false);
        harness::Frame();
    }
    harness::Tecla(harness::TECLA_ESPECIAL, true);
    harness::Frame();
    harness::Tecla(harness::TECLA_ESPECIAL, false);
    harness::Frame();
}

TEST(MothershipHarness, MothershipFoughtToItsDefeatWithSpecialWeapons) {
    harness::PreparaDatos({});
    std::string script = Pieza("CUERPO", "160x96_20.pcx", nullptr, 400, 25) +
                         Pieza("TORRETA", "32x32_50.pcx", "32x32_50r.pcx", 60, 10) +
                         Pieza("ALA", "40x24_70.pcx", nullptr, 40, 10) +
                         Pieza("CANON", "12x20_90.pcx", nullptr, 10, 1, "NO");
    ArbolNodriza nave{"CUERPO", "", 500, 1000, {}};
    nave.hijos = {{"TORRETA", "", 16, 96, {}},
                  {"TORRETA", "", 112, 96, {}},
                  {"ALA", "", -40, 30, {{"CANON", "", 14, 24, {}}}}};
    harness::PreparaNodrizas(script, {nave});
    harness::CargaFase();
    harness::CargaNodrizas(1);
    ASSERT_EQ(Partes(ListaNodrizasMapa), 1 + 5);
    for (int32_t &m : Player1.Municion) m = 30;

    harness::Frame();
    NodoNodriza *m = ListaNodrizasPantalla->PrimerHijo;
    ASSERT_NE(m, nullptr); // in the first view: active on the first frame
    EXPECT_EQ(m->x, 100);
    EXPECT_EQ(m->y, 40);
    NodoNodriza *torreta = m->PrimerHijo;
    while (harness::Estado.entrando[0]) harness::Frame();

    // Under the left turret, missiles up until it is a wreck.
    harness::Tecla(harness::TECLA_IZQUIERDA, true);
    harness::Frames(5);
    harness::Tecla(harness::TECLA_IZQUIERDA, false);
    ASSERT_EQ(Player1.x, 120);
    for (int i = 0; i < 20 && torreta->Vida > 0; i++) {
        Dispara(0);
        harness::Frames(10);
    }
    ASSERT_LE(torreta->Vida, 0);
    EXPECT_EQ(Partes(ListaNodrizasPantalla), 1 + 5); // a wreck stays on
    EXPECT_EQ(m->Vida, 400 - 60);                    // what the turret absorbed
    for (int i = 0; i < 800; i++) harness::Frame();  // the rain thickens
    EXPECT_GE(Lluvia.NumGotas, 800 / 8);
    // The energy bar: one icon per hundred of life started, 21 pixels apart.
    auto icono = [](int i) {
        int n = 0;
        for (int y = 4; y < 9; y++)
            for (int x = 2; x < 14; x++)
                n += abuf[(1 + y) * XMAX + XMAX / 2 - 100 + 21 * i + x] == 40;
        return n > 30;
    };
    const int iconos = m->Vida / 100 + 1;
    EXPECT_TRUE(icono(0));
    EXPECT_TRUE(icono(iconos - 1));
    EXPECT_FALSE(icono(iconos));
    EXPECT_TRUE(harness::GuardaFrame(ZOLTAM_BINARY_DIR "/harness_nodriza.png"));

    // Back under the middle, every weapon in turn until the ship falls.
    harness::Tecla(harness::TECLA_DERECHA, true);
    harness::Frames(5);
    harness::Tecla(harness::TECLA_DERECHA, false);
    const int32_t orden[] = {0, 1, 2, 3, 5, 4};
    int rondas = 0;
    int explosiones = 0;
    while (ListaNodrizasPantalla->PrimerHijo) {
        ASSERT_LT(++rondas, 200) << "life left " << m->Vida;
        for (int32_t k : orden) {
            Dispara(k);
            if (!ListaNodrizasPantalla->PrimerHijo) break;
        }
        for (int i = 0; i < 8 && ListaNodrizasPantalla->PrimerHijo; i++) harness::Frame();
    }
    for (Cosa *c = ListaCosas; c; c = c->next) explosiones++;
    EXPECT_GT(explosiones, 10); // the defeat scatters every part's explosions
    EXPECT_EQ(ListaNodrizasMapa->PrimerHijo, nullptr);
    EXPECT_GT(Player1.SAcertados, 5);
    EXPECT_GE(Player1.Puntuacion, 25 * 10);
    harness::Frame();
    harness::GuardaFrame(ZOLTAM_BINARY_DIR "/harness_nodriza_derribada.png");
    harness::LiberaFase();
    // The ships' pictures belong to the program, loaded at its start.
    for (Player *p : {&Player1, &Player2})
        for (Block *&b : p->Spr) {
            freeblock(b);
            b = nullptr;
        }
}

} // namespace
