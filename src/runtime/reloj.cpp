#include "runtime/reloj.h"

#include <cstdint>
#include <cstdlib>

#include "game/globales.h"
#include "game/lluvia.h"
#include "platform/platform.h"
#include "runtime/sound.h"

namespace {

// The platform's tick before ours: nothing to do, as the BIOS tick only returned.
void TickBios() {}

bool instalado = false;
uint16_t contador = 0; // ticks since the rain sound was last started

void CierraAlSalir() {
    CloseClock();
}

} // namespace

void (*Old_Clock_Isr)() = nullptr;

void InitClock() {
    static bool gancho = false;
    if (instalado) return;
    Old_Clock_Isr = TickBios;
    // Hooks run last-registered first: the tick stops before the sound closes.
    if (!gancho) {
        gancho = true;
        plat::register_exit_hook(CierraAlSalir);
    }
    instalado = true;
    plat::start_tick(New_Clock_Int, 18.2);
}

void CloseClock() {
    if (!instalado) return;
    plat::stop_tick();
    instalado = false;
}

void New_Clock_Int() {
    if (Old_Clock_Isr != nullptr) Old_Clock_Isr();
    if (ESTA_JUGANDO) {
        // The main program's rain code only touches Rayo while it is not 0, and
        // this is the only place that moves it from 0.
        if (std::rand() % 200 == 100 && Lluvia.Activa && std::rand() % 3 == 0 && Lluvia.Rayo == 0) {
            Lluvia.Rayo = 1;
            PlaySonido(Lluvia.SonidoRayo, static_cast<uint8_t>(INIT_CHANEL + 11));
        }
        if (contador == 50) {
            if (Lluvia.Activa)
                PlaySonido(Lluvia.SonidoLluvia, static_cast<uint8_t>(INIT_CHANEL + 12));
            contador = 0;
        } else {
            contador++;
        }
    }
    if (SONIDO) ActualizaSonido();
}
