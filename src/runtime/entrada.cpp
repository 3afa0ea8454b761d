/*
 * Makes the platform's mouse and game port functions the default input source.
 */
#include "runtime/entrada.h"

#include "platform/platform.h"

const FuenteEntrada ENTRADA_PLATAFORMA = {plat::mouse_state, plat::mouse_set_position,
                                          plat::gameport_write, plat::gameport_read};
const FuenteEntrada *Entrada = &ENTRADA_PLATAFORMA;
