// Player controls: one reading of the player's device per frame of normal play,
// moving and banking the ship, firing its gun slots and its special weapons.
#include "game/controles.h"

#include <cstring>

#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/joystick.h"
#include "runtime/keyboard.h"
#include "runtime/raton.h"

namespace {

// Input bits of the devices, keys turned into the same form.
enum : uint8_t {
    BIT_ARRIBA = 0x01,
    BIT_ABAJO = 0x02,
    BIT_IZQUIERDA = 0x04,
    BIT_DERECHA = 0x08,
    // In this layout 0x10 is special fire and 0x20 is normal fire. The joystick and mouse results
    // passed to ActuaPlayer are read with these same bits.
    BIT_ESPECIAL = 0x10,
    BIT_DISPARO = 0x20,
};

// A null key pointer means no key is assigned and reads as not pressed.
uint8_t pulsada(const uint8_t *tecla) {
    return tecla && *tecla;
}

// Everything the three devices share; `bits` holds direction, fire and special
// fire, change-special always comes from the key.
void ActuaPlayer(Player *p, uint8_t bits) {
    // The screen bounds use the first sprite's size, not the current frame's.
    Block *b0 = p->Spr[0];
    uint8_t horizontal = 0;

    // The check comes before the step, so y can pass the limit. Example: y 12 with Velocidad 4
    // ends at 8.
    if ((bits & BIT_ARRIBA) && p->y > 10) p->y -= p->Velocidad;
    if ((bits & BIT_ABAJO) && p->y < YMAX - AltoBloque(b0)) p->y += p->Velocidad;
    // Each call moves the ship and banks it one frame toward the last sprite. At the edge both
    // stop. With right and left held together, the two moves cancel out.
    if (bits & BIT_DERECHA) {
        horizontal = 1;
        if (p->x < XMAX - AnchoBloque(b0)) {
            p->x += p->Velocidad;
            if (p->Frame < p->NumSpr - 1) p->Frame++;
        }
    }
    if (bits & BIT_IZQUIERDA) {
        horizontal = 1;
        if (p->x > 0) {
            p->x -= p->Velocidad;
            if (p->Frame > 0) p->Frame--;
        }
    }

    // The up slot is always tried; CreaDisparoPlayer returns at once on a null type. The side
    // slots fire only when a type is set.
    if (bits & BIT_DISPARO) {
        ArmaPlayer *a = p->Armas;
        CreaDisparoPlayer(a[ARMA_UP].Tipo, &a[ARMA_UP].Retardo, p, a[ARMA_UP].Nivel);
        for (int i = ARMA_RIGHT; i <= ARMA_LEFT; i++)
            if (a[i].Tipo) CreaDisparoPlayer(a[i].Tipo, &a[i].Retardo, p, a[i].Nivel);
    } else {
        // Releasing fire clears every slot's delay, so the next press fires at once.
        for (ArmaPlayer &a : p->Armas) a.Retardo = 0;
    }

    // Fires on the press only, so holding the button launches one special.
    uint8_t especial = (bits & BIT_ESPECIAL) ? 1 : 0;
    if (especial && !p->PulsadoEspecial) CreaDSpecialPlayer(p, NumeroPlayer(p));
    p->PulsadoEspecial = especial;

    // Change-special always comes from the key, whatever the device, and wraps back to 0 after the
    // last weapon.
    uint8_t cambio = pulsada(p->TeclaCambio);
    if (cambio && !p->PulsadoCambio) {
        p->EspecialActual++;
        if (p->EspecialActual >= NUM_ESPECIALES) p->EspecialActual = 0;
    }
    p->PulsadoCambio = cambio;

    // With no horizontal input, the frame steps one per call toward NumSpr / 2 + 1. Example:
    // NumSpr 5 levels at frame 3.
    if (!horizontal) {
        int16_t nivelado = static_cast<int16_t>(p->NumSpr / 2 + 1);
        if (p->Frame < nivelado)
            p->Frame++;
        else if (p->Frame > nivelado)
            p->Frame--;
    }
}

} // namespace

void TestKeysPlayer(Player *player) {
    uint8_t bits = 0;
    if (pulsada(player->TeclaArriba)) bits |= BIT_ARRIBA;
    if (pulsada(player->TeclaAbajo)) bits |= BIT_ABAJO;
    if (pulsada(player->TeclaDerecha)) bits |= BIT_DERECHA;
    if (pulsada(player->TeclaIzquierda)) bits |= BIT_IZQUIERDA;
    if (pulsada(player->TeclaDisparo)) bits |= BIT_DISPARO;
    if (pulsada(player->TeclaEspecial)) bits |= BIT_ESPECIAL;
    ActuaPlayer(player, bits);
}

// Either player on joystick reads the first stick.
void TestJoystickPlayer(Player *player) {
    // Both players read stick 1.
    ActuaPlayer(player, GestionaJoystick(1));
}

void TestRatonPlayer(Player *player) {
    // The mouse call writes the pointer position into RatonX and RatonY.
    ActuaPlayer(player, GestionaRaton(&player->RatonX, &player->RatonY));
}

// Fires when retardo is 0 and then reloads it with TimeRetardo; each later call counts it down.
// Example: TimeRetardo 3 fires on calls 1, 5, 9. Lanzados counts firings, not bullets.
void CreaDisparoPlayer(TipoDisparo *tipo, int16_t *retardo, Player *player, int32_t nivel) {
    if (!tipo) return; // an empty slot: the stage load makes sure the up slot is filled
    if (*retardo != 0) {
        (*retardo)--;
        return;
    }
    player->Lanzados++;
    *retardo = static_cast<int16_t>(tipo->TimeRetardo);
    switch (tipo->Direccion) {
    case DIR_UP:
        CreaDisparoPlayerUp(tipo, player, nivel);
        break;
    case DIR_RIGHT:
        CreaDisparoPlayerRight(tipo, player, nivel);
        break;
    case DIR_DOWN:
        CreaDisparoPlayerDown(tipo, player, nivel);
        break;
    case DIR_LEFT:
        CreaDisparoPlayerLeft(tipo, player, nivel);
        break;
    // An unknown direction still reloads the delay and counts as a firing.
    default:
        break;
    }
}

namespace {

// The bullets of one level from a base point, offsets in units of d along x
// (guns up and down) or y (guns right and left).
void CreaPatron(TipoDisparo *tipo, Player *p, int32_t nivel, int16_t bx, int16_t by, int16_t d,
                bool alongX) {
    // k is an offset in units of d; variante is passed on to CreaDisparo.
    struct Bala {
        int8_t k;
        uint8_t variante;
    };
    static const Bala n1[] = {{0, 0}};
    static const Bala n2[] = {{-1, 0}, {1, 0}};
    static const Bala n3[] = {{0, 0}, {-2, 0}, {2, 0}};
    static const Bala n4[] = {{-1, 0}, {-3, 0}, {1, 0}, {3, 0}};
    // Level 5 fires level 3's three bullets plus two more at offsets +2 and -2, with variants 2
    // and 1.
    static const Bala n5[] = {{0, 0}, {-2, 0}, {2, 0}, {2, 2}, {-2, 1}};
    static const Bala *const patrones[] = {n1, n2, n3, n4, n5};
    static const int cuantas[] = {1, 2, 3, 4, 5};
    // A level outside 1-5 fires nothing, although the caller has already reloaded the delay.
    if (nivel < 1 || nivel > 5) return;
    uint8_t numero = NumeroPlayer(p);
    const Bala *b = patrones[nivel - 1];
    for (int i = 0; i < cuantas[nivel - 1]; i++) {
        // Example: level 4 with d 8 gives offsets -8, -24, 8 and 24 from the base point.
        int16_t off = static_cast<int16_t>(b[i].k * d);
        if (alongX)
            CreaDisparo(static_cast<int16_t>(bx + off), by, tipo, b[i].variante, numero);
        else
            CreaDisparo(bx, static_cast<int16_t>(by + off), tipo, b[i].variante, numero);
    }
}

} // namespace

void CreaDisparoPlayerUp(TipoDisparo *tipo, Player *player, int32_t nivel) {
    Block *p = player->Spr[player->Frame];
    int16_t d = AnchoBloque(tipo->Spr[0]);
    // Centres one bullet's width on the current frame's sprite.
    int16_t bx = static_cast<int16_t>(player->x + AnchoBloque(p) / 2 - d / 2);
    CreaPatron(tipo, player, nivel, bx, player->y, d, true);
}

void CreaDisparoPlayerDown(TipoDisparo *tipo, Player *player, int32_t nivel) {
    Block *p = player->Spr[player->Frame];
    int16_t d = AnchoBloque(tipo->Spr[0]);
    int16_t bx = static_cast<int16_t>(player->x + AnchoBloque(p) / 2 - d / 2);
    // Down shots start at the ship's bottom edge.
    CreaPatron(tipo, player, nivel, bx, static_cast<int16_t>(player->y + AltoBloque(p)), d, true);
}

void CreaDisparoPlayerRight(TipoDisparo *tipo, Player *player, int32_t nivel) {
    Block *p = player->Spr[player->Frame];
    int16_t d = AltoBloque(tipo->Spr[0]);
    int16_t by = static_cast<int16_t>(player->y + AltoBloque(p) / 2 - d / 2);
    // Right shots start at the ship's right edge, centred vertically.
    CreaPatron(tipo, player, nivel, static_cast<int16_t>(player->x + AnchoBloque(p)), by, d, false);
}

void CreaDisparoPlayerLeft(TipoDisparo *tipo, Player *player, int32_t nivel) {
    Block *p = player->Spr[player->Frame];
    int16_t d = AltoBloque(tipo->Spr[0]);
    int16_t by = static_cast<int16_t>(player->y + AltoBloque(p) / 2 - d / 2);
    // Left shots start at the ship's own x.
    CreaPatron(tipo, player, nivel, player->x, by, d, false);
}

void CreaDSpecialPlayer(Player *player, uint8_t numero) {
    int32_t k = player->EspecialActual;
    if (k < 0 || k >= NUM_ESPECIALES) return;
    // With no ammunition nothing happens; ammunition is taken only once a type is attached.
    if (player->Municion[k] == 0) return;
    TipoDSpecial *t = player->TiposEspecial[k];
    if (!t) return; // detached: the stage load attaches every weapon
    player->Municion[k]--;
    Block *s0 = t->Spr[0];
    // Centres the projectile horizontally on the current frame.
    int16_t cx = static_cast<int16_t>(player->x + AnchoBloque(player->Spr[player->Frame]) / 2 -
                                      AnchoBloque(s0) / 2);
    // These two names launch a pair of projectiles, with modes 2 and 4, for the cost of one round.
    // BARRIDO_LATERAL starts half its sprite's height higher.
    if (std::strcmp(t->name, "MISIL_LATERAL_UP") == 0) {
        CreaDSpecial(cx, player->y, t, numero, 2);
        CreaDSpecial(cx, player->y, t, numero, 4);
    } else if (std::strcmp(t->name, "BARRIDO_LATERAL") == 0) {
        int16_t y = static_cast<int16_t>(player->y - AltoBloque(s0) / 2);
        CreaDSpecial(cx, y, t, numero, 2);
        CreaDSpecial(cx, y, t, numero, 4);
    } else {
        CreaDSpecial(cx, player->y, t, numero, 0);
    }
}
