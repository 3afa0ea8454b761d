// Where the mouse and the game port are read from: the platform, or a stand-in
// that replays recorded input frame by frame.
#pragma once

#include <cstdint>

struct FuenteEntrada {
    void (*mouse_state)(int16_t *x, int16_t *y, uint16_t *buttons);
    void (*mouse_set_position)(int16_t x, int16_t y);
    void (*gameport_write)();
    uint8_t (*gameport_read)();
};

// The platform's own devices.
extern const FuenteEntrada ENTRADA_PLATAFORMA;
// The source in use; main thread only.
extern const FuenteEntrada *Entrada;
