// The keyboard handler and the key-state table.
#include "runtime/keyboard.h"

#include "platform/platform.h"

#include <cstdio>

uint8_t RASTREO[128];
int32_t letramia = 0;
int32_t num = 0;
void (*anterior)(uint8_t byte) = nullptr;

void Captar_teclado(uint8_t byte) {
    if (byte & 0x80) {
        // a release; the E0h prefix lands here as the release of entry 60h
        RASTREO[byte & 0x7F] = 0;
    } else {
        letramia = byte;
        RASTREO[byte] = 1;
    }
    if (RASTREO[0x58] == 1) plat::exit_program(255); // F12
}

void pCrearRastreo() {
    if (num == 0) {
        anterior = plat::keyboard_handler();
        plat::set_keyboard_handler(Captar_teclado);
        num = 1;
    } else {
        ++num;
    }
}

void pDestruirRastreo() {
    if (num == 0) {
        std::printf("Error al Destruir un Rastreo No Creado\n\r");
        plat::exit_program(1);
    }
    if (--num == 0) plat::set_keyboard_handler(anterior);
}

void EsperaTeclado(uint8_t *tecla) {
    while (*tecla) {
        plat::pump();
        if (*tecla) plat::delay_ms(1);
    }
}
