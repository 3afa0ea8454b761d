// Stage map files: named sections of enemy placements (position, kind and
// movement pattern by name), then the motherships' part, ended by "FIN" and a
// zero byte. Integers little-endian; names zero-terminated in 30-byte fields.
#pragma once

#include <cstdint>

constexpr int LONG_NOMBRE_MAPA = 30;
constexpr int TAM_REGISTRO_MAPA = 64; // x, map y, kind name, pattern name

// Loads the placements of the named section into ListaEnemigosMapa, then the
// stage's motherships from NombreNodriza. A missing file loads nothing. A short
// or damaged file ends the search there, keeping what was made, with one
// "Aviso:" line; a kind or pattern the stage does not define is fatal.
void LoadMapa(const char *file, const char *seccion);
