// The mouse as the programs see it: a pointer in screen pixels and button bits.
#pragma once

#include <cstdint>

// -1 (FFFFh) when a mouse is present, 0 when not.
int16_t m_init();
// Stores the position; returns the buttons (1 left, 2 right, 4 middle).
int16_t m_getpos(int16_t *x, int16_t *y);
void ms_define_window(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// With a non-zero flag, waits until no button is pressed.
void m_espera(int16_t unused, int16_t espera);
// Relative steering around the screen centre; returns input bits.
uint8_t GestionaRaton(int16_t *x, int16_t *y);
