// Per-frame overlay of each player's state, scoring, clouds and game over.
#pragma once

#include <cstdint>

struct Player;

void PintaVidaPlayer(int16_t x, int16_t y, Player *player);
void GestionaPuntuacion(int16_t x, int16_t y, Player *player);
void CreaNubes();
// One frame of the game-over sequence; 1 when it is over.
uint8_t Game_Over();
