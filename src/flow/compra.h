// The shop between stages.
#pragma once

#include <cstdint>

struct Player;

extern uint8_t PalMenusCompra[768];

void GestionCompra();
// One pass over one player's shop keys; true ends the shop for both players.
bool TestKeysMenuCarga(Player *player, int32_t device, int16_t *selected);
