// Keyboard state table fed by the keyboard handler: one byte per set-1 scan code.
#pragma once

#include <cstdint>

extern uint8_t RASTREO[128]; // 1 while the key is held
extern int32_t letramia;     // make code of the last key pressed
extern int32_t num;          // outstanding pCrearRastreo calls
// Handler that was in place before the first pCrearRastreo, put back by the last
// pDestruirRastreo.
extern void (*anterior)(uint8_t byte);

void pCrearRastreo();
void pDestruirRastreo();
// Waits (pumping events) until the entry drops to 0, i.e. the key is released.
void EsperaTeclado(uint8_t *tecla);
// Handles one byte from the keyboard port.
void Captar_teclado(uint8_t byte);
