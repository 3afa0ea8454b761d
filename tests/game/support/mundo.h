// Small world fixtures for the game tests: a frame in a display mode, solid
// sprite blocks, scripts written to a scratch folder, and players in a known state.
#pragma once

#include <cstdint>
#include <string>

struct Block;
struct Player;

namespace mundo {

// MODO, the display profile and a cleared frame of that size.
void PreparaModo(int16_t modo);
// A w x h block of one colour (never 0, which is transparent).
Block *BloqueSolido(int w, int h, uint8_t color);
// Pictures named "<w>x<h>.pcx" (any folder, optional "_<colour>" before the dot)
// become solid blocks without touching the disk: scripts can name sizes. Stays
// in force across PreparaModo.
void UsaSpritesFicticios();
// Back to the display mode's own picture loader.
void UsaSpritesDelDisco();
// Writes a file into the test's scratch folder and returns its path.
std::string EscribeFichero(const std::string &nombre, const std::string &contenido);
// Both players in play at (x, y) with every ship sprite a w x h block, full
// energy, 3 lives, no protection; the previous sprites are freed.
void PreparaPlayer(Player *p, int16_t x, int16_t y, int w = 40, int h = 40);
// Player out of the game (parked at 1000, 1000 with no lives).
void AparcaPlayer(Player *p);
// Frees every type list and live instance of the world, and the players' sprites.
void LiberaMundo();
// A small complete set of the stage's six type scripts, written to the scratch
// folder with sprite names of UsaSpritesFicticios. Kinds: things EXPLO, HUMO,
// EXPLOSION_PEQUE/MEDIANA/GRANDE, NUBE1-3; item DINERIN; shots METRALLETA_UP,
// BALA (aimed, one), BALA3 (aimed, three), RAYO (up beam), LLUVIA_ABAJO (down
// beam); the six special weapons; enemies NAVE (flying, fires BALA, drops
// DINERIN) and TORRE (ground, never fires); patterns ABAJO, ZIGZAG, CAMICACE, KAMI,
// QUIETO. Returns the folder.
std::string EscribeScriptsBasicos();
// Reads them in the stage loader's order (things, items, shots, specials,
// enemies, patterns).
void CargaScriptsBasicos();
// Pixel of the frame.
uint8_t Pixel(int x, int y);

} // namespace mundo
