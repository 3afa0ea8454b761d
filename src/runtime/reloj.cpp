#include "runtime/reloj.h"

#include <cstdint>

#include "platform/platform.h"
#include "runtime/sound.h"

namespace {

// The platform's tick before ours: nothing to do, as the BIOS tick only returned.
void TickBios() {}

bool instalado = false;

void CierraAlSalir() {
    CloseClock();
}

} // namespace

void (*Old_Clock_Isr)() = nullptr;
std::atomic<void (*)()> ClimaReloj{nullptr};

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
    if (void (*clima)() = ClimaReloj.load()) clima();
    if (SONIDO) ActualizaSonido();
}
