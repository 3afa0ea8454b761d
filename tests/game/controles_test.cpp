// Player controls: steering and banking by keys, gun slots by level and
// direction, firing delays, special weapons and their selection.
#include "player_fixture.h"

#include "game/controles.h"

using namespace fixture;

namespace {

enum : uint8_t {
    K_UP = 0x48,
    K_DOWN = 0x50,
    K_LEFT = 0x4B,
    K_RIGHT = 0x4D,
    K_FIRE = 0x1D,
    K_SPECIAL = 0x38,
    K_CHANGE = 0x2A
};

class Controls : public Mundo {
  protected:
    void SetUp() override {
        Mundo::SetUp();
        PreparaPlayer(&Player1, 200, 200); // 32 x 40
        Player1.TeclaArriba = &RASTREO[K_UP];
        Player1.TeclaAbajo = &RASTREO[K_DOWN];
        Player1.TeclaIzquierda = &RASTREO[K_LEFT];
        Player1.TeclaDerecha = &RASTREO[K_RIGHT];
        Player1.TeclaDisparo = &RASTREO[K_FIRE];
        Player1.TeclaEspecial = &RASTREO[K_SPECIAL];
        Player1.TeclaCambio = &RASTREO[K_CHANGE];
        arriba = TipoDisparoDe("METRALLETA_UP", DIR_UP, 4, 6, 3);
        Player1.Armas[ARMA_UP].Tipo = arriba;
    }
    void TearDown() override {
        while (ListaDisparos) list_delete(&ListaDisparos, ListaDisparos);
        Mundo::TearDown();
    }
    // Frames (1-based) on which the held keys made the up slot fire.
    std::vector<int> Disparos(int frames, const std::vector<int> &sueltas = {}) {
        std::vector<int> v;
        for (int f = 1; f <= frames; f++) {
            bool suelta = std::find(sueltas.begin(), sueltas.end(), f) != sueltas.end();
            RASTREO[K_FIRE] = suelta ? 0 : 1;
            int16_t antes = Player1.Lanzados;
            TestKeysPlayer(&Player1);
            if (Player1.Lanzados != antes) v.push_back(f);
        }
        return v;
    }
    TipoDisparo *arriba = nullptr;
};

TEST_F(Controls, HeldFireKeyFiresEveryDelayPlusOneAndReleaseRearms) {
    EXPECT_EQ(Disparos(12), (std::vector<int>{1, 5, 9}));
    Player1.Armas[ARMA_UP].Retardo = 0;
    Player1.Lanzados = 0;
    // Released on frame 3: fires again at once on frame 4.
    EXPECT_EQ(Disparos(9, {3}), (std::vector<int>{1, 4, 8}));
}

TEST_F(Controls, GunPatternsByLevelAndDirection) {
    // Offsets in units of d along the slot's axis, and variants, by level.
    const std::vector<std::pair<int, int>> patron[6] = {
        {},
        {{0, 0}},
        {{-1, 0}, {1, 0}},
        {{0, 0}, {-2, 0}, {2, 0}},
        {{-1, 0}, {-3, 0}, {1, 0}, {3, 0}},
        {{0, 0}, {-2, 0}, {2, 0}, {2, 2}, {-2, 1}},
    };
    // Ship 32 x 40 at (200, 200); bullet sprites 4 x 6.
    struct Direccion {
        void (*crea)(TipoDisparo *, Player *, int32_t);
        int32_t codigo;
        int16_t bx, by, d;
        bool alongX;
    } dirs[] = {
        {CreaDisparoPlayerUp, DIR_UP, 214, 200, 4, true},
        {CreaDisparoPlayerDown, DIR_DOWN, 214, 240, 4, true},
        {CreaDisparoPlayerRight, DIR_RIGHT, 232, 217, 6, false},
        {CreaDisparoPlayerLeft, DIR_LEFT, 200, 217, 6, false},
    };
    PreparaPlayer(&Player2, 200, 200); // same ship, other owner
    for (const Direccion &dir : dirs) {
        TipoDisparo *t = TipoDisparoDe("GUN", dir.codigo, 4, 6);
        for (int nivel = 0; nivel <= 6; nivel++) {
            Player *p = nivel % 2 ? &Player1 : &Player2;
            dir.crea(t, p, nivel);
            std::vector<Disparo *> balas = EnOrden(ListaDisparos);
            const auto &esperado = nivel >= 1 && nivel <= 5 ? patron[nivel] : patron[0];
            ASSERT_EQ(balas.size(), esperado.size()) << "level " << nivel;
            for (size_t i = 0; i < balas.size(); i++) {
                int16_t off = static_cast<int16_t>(esperado[i].first * dir.d);
                EXPECT_EQ(balas[i]->x, dir.alongX ? dir.bx + off : dir.bx);
                EXPECT_EQ(balas[i]->y, dir.alongX ? dir.by : dir.by + off);
                EXPECT_EQ(balas[i]->Variante, esperado[i].second);
                EXPECT_EQ(balas[i]->Tipo, t);
                EXPECT_EQ(balas[i]->NumPlayer, p == &Player1 ? 1 : 2);
            }
            while (ListaDisparos) list_delete(&ListaDisparos, ListaDisparos);
        }
    }
}

TEST_F(Controls, EachFilledSlotCountsOneFiringWhateverItsBullets) {
    Player1.Armas[ARMA_UP].Nivel = 5;
    RASTREO[K_FIRE] = 1;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Lanzados, 1);
    EXPECT_EQ(Cuenta(ListaDisparos), 5);

    TipoDisparo *der = TipoDisparoDe("GUN_DER", DIR_RIGHT);
    Player1.Armas[ARMA_RIGHT] = {der, "", 0, 2};
    Player1.Armas[ARMA_UP].Retardo = 0;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Lanzados, 3);
    EXPECT_EQ(Cuenta(ListaDisparos), 5 + 5 + 2);
    // A slot whose kind moves another way fires nothing but still counts.
    Player1.Armas[ARMA_DOWN] = {TipoDisparoDe("RARO", DIR_CIRCULAR), "", 0, 1};
    RASTREO[K_FIRE] = 0;
    TestKeysPlayer(&Player1);
    RASTREO[K_FIRE] = 1;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Lanzados, 6);
    EXPECT_EQ(Cuenta(ListaDisparos), 12 + 5 + 2);
}

TEST_F(Controls, SteeringStopsAtTheEdgesAndBanks) {
    // Up from y = 11 with speed 8: 3, then no further.
    Player1.y = 11;
    RASTREO[K_UP] = 1;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.y, 3);
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.y, 3);
    RASTREO[K_UP] = 0;

    // Down stops once the ship's bottom reaches the edge.
    Player1.y = static_cast<int16_t>(YMAX - 40 - 1);
    RASTREO[K_DOWN] = 1;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.y, YMAX - 40 + 7);
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.y, YMAX - 40 + 7);
    RASTREO[K_DOWN] = 0;

    // Banking right up to frame 14, then level off one step a frame to 8.
    RASTREO[K_RIGHT] = 1;
    for (int i = 0; i < 10; i++) TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Frame, 14);
    EXPECT_EQ(Player1.x, 280);
    // At the right edge the frame stays and the ship does not level off.
    Player1.x = static_cast<int16_t>(XMAX - 32);
    Player1.Frame = 11;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.x, XMAX - 32);
    EXPECT_EQ(Player1.Frame, 11);
    RASTREO[K_RIGHT] = 0;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Frame, 10);

    // Left down to frame 0; at x 0 no move.
    Player1.x = 16;
    RASTREO[K_LEFT] = 1;
    for (int i = 0; i < 12; i++) TestKeysPlayer(&Player1);
    EXPECT_EQ(Player1.Frame, 8); // 10 - 2 moves: x 16 -> 8 -> 0, then stuck
    EXPECT_EQ(Player1.x, 0);
    RASTREO[K_LEFT] = 0;
    Player1.Frame = 0;
    std::vector<int> frames;
    for (int i = 0; i < 10; i++) {
        TestKeysPlayer(&Player1);
        frames.push_back(Player1.Frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
}

TEST_F(Controls, ChangeSpecialStepsOncePerPressAndCycles) {
    std::vector<int> vistos;
    for (int press = 0; press < 7; press++) {
        RASTREO[K_CHANGE] = 1;
        for (int held = 0; held < 3; held++) TestKeysPlayer(&Player1);
        vistos.push_back(Player1.EspecialActual);
        RASTREO[K_CHANGE] = 0;
        TestKeysPlayer(&Player1);
    }
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(Controls, SpecialWeaponsUseAmmunitionOncePerPress) {
    TipoDSpecial *misil = TipoDSpecialDe("MISIL_UP", 6, 10);
    TipoDSpecial *lateral = TipoDSpecialDe("MISIL_LATERAL_UP", 8, 10);
    TipoDSpecial *barrido = TipoDSpecialDe("BARRIDO_LATERAL", 10, 20);
    Player1.TiposEspecial[0] = misil;
    Player1.TiposEspecial[1] = lateral;
    Player1.TiposEspecial[3] = barrido;
    Player1.Municion[0] = 1;
    Player1.Municion[1] = 3;
    Player1.Municion[3] = 1;

    // Held for three frames: one shot.
    RASTREO[K_SPECIAL] = 1;
    for (int i = 0; i < 3; i++) TestKeysPlayer(&Player1);
    ASSERT_EQ(Cuenta(ListaDSpecial), 1);
    EXPECT_EQ(ListaDSpecial->x, 200 + 16 - 3);
    EXPECT_EQ(ListaDSpecial->y, 200);
    EXPECT_EQ(ListaDSpecial->Lado, 0);
    EXPECT_EQ(ListaDSpecial->NumPlayer, 1);
    EXPECT_EQ(Player1.Municion[0], 0);
    // Out of ammunition: nothing.
    RASTREO[K_SPECIAL] = 0;
    TestKeysPlayer(&Player1);
    RASTREO[K_SPECIAL] = 1;
    TestKeysPlayer(&Player1);
    EXPECT_EQ(Cuenta(ListaDSpecial), 1);

    // Two lateral missiles for one unit.
    Player1.EspecialActual = 1;
    CreaDSpecialPlayer(&Player1, 1);
    std::vector<DSpecial *> v = EnOrden(ListaDSpecial);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1]->Lado, 2);
    EXPECT_EQ(v[2]->Lado, 4);
    EXPECT_EQ(v[1]->x, 200 + 16 - 4);
    EXPECT_EQ(v[1]->y, 200);
    EXPECT_EQ(Player1.Municion[1], 2);

    // The sweep starts half its height above the ship.
    Player1.EspecialActual = 3;
    CreaDSpecialPlayer(&Player1, 2);
    v = EnOrden(ListaDSpecial);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[3]->y, 190);
    EXPECT_EQ(v[4]->y, 190);
    EXPECT_EQ(v[3]->x, 200 + 16 - 5);
    EXPECT_EQ(v[4]->NumPlayer, 2);
}

} // namespace
