// How a player flies and fires: keys, joystick or mouse into movement, banking,
// the four gun slots by level and the special weapons.
#pragma once

#include <cstdint>

struct Player;
struct TipoDisparo;

void TestKeysPlayer(Player *player);
void TestJoystickPlayer(Player *player);
void TestRatonPlayer(Player *player);

// Fires one gun slot when its delay has run out, else counts the delay down.
void CreaDisparoPlayer(TipoDisparo *tipo, int16_t *retardo, Player *player, int32_t nivel);
// The bullets of one firing, by gun level.
void CreaDisparoPlayerUp(TipoDisparo *tipo, Player *player, int32_t nivel);
void CreaDisparoPlayerRight(TipoDisparo *tipo, Player *player, int32_t nivel);
void CreaDisparoPlayerDown(TipoDisparo *tipo, Player *player, int32_t nivel);
void CreaDisparoPlayerLeft(TipoDisparo *tipo, Player *player, int32_t nivel);

void CreaDSpecialPlayer(Player *player, uint8_t numero);
