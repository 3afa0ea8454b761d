// Shade, transparency and light tables built from a palette, their file
// ("pal.pal": lightning palette, _ValTransp, _Sombra, _Ilumi; 132 864 bytes) and
// the drawing operations that use a block as a shape.
#pragma once

#include <cstdint>

#include "graph/block.h"

constexpr long TAMANO_SOMBRAS = 768 + 256 * 256 * 2 + 512 + 512;

// _ValTransp[a][b]: low byte = colour a mixed (3/8) over colour b (5/8).
extern uint16_t _ValTransp[256][256];
extern uint16_t _Sombra[256]; // darker colour
extern uint16_t _Ilumi[256];  // brighter colour

// The lightning palette. The library always keeps its own copy in PalRayoSombras;
// InitSombras also copies it to PalRayoDestino when that is set (the game points
// it at its rain record's PalRayo before calling InitSombras), so the library does
// not depend on the game. SaveSombras builds it into PalRayoSombras as well.
extern uint8_t PalRayoSombras[768];
extern uint8_t *PalRayoDestino;

// Reads the table file through FOpen/FRead; a missing or short file is fatal,
// naming the file.
void InitSombras(const char *file);
// Builds the four tables from the palette and writes the table file.
// 1 when the file was written completely.
int SaveSombras(const char *file, const uint8_t *pal);

// Nearest palette colour (Manhattan distance, lowest index on ties) to the
// colour with `step` subtracted from each component, limited to 0-63.
uint8_t SearchAproxPal(const uint8_t *pal, uint8_t r, uint8_t g, uint8_t b, int16_t step);
uint8_t SearchAproxPal_trans(const uint8_t *pal, uint8_t r, uint8_t g, uint8_t b, int16_t dr,
                             int16_t dg, int16_t db);

// Clipped to the frame, with MAX_MENU as the left edge.
void PutSombra(int16_t x, int16_t y, const Block *b);
void PutSombraPeque(int16_t x, int16_t y, const Block *b); // half-size shadow
void PutTrans(int16_t x, int16_t y, const Block *b);
