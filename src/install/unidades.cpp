// Drive choice: drives C: to Z: that answered at start.
#include "install/install.h"

#include "platform/drives.h"

namespace install {

// Indexed by drive number, 3 for C:. Only drives in the platform's range that report free space
// are marked; all other entries stay 0.
void crea_vector_unidades() {
    for (uint8_t &u : unidades) u = 0;
    for (int d = plat::kPrimeraUnidad; d <= plat::kUltimaUnidad; d++) {
        int32_t kb;
        unidades[d] = plat::drive_free_kb(d, &kb) ? 1 : 0;
    }
}

namespace {

bool hay_unidades() {
    for (int d = plat::kPrimeraUnidad; d <= plat::kUltimaUnidad; d++)
        if (unidades[d]) return true;
    return false;
}

void consulta_espacio() {
    int32_t kb;
    // disk_space keeps its previous figure when the query fails.
    if (plat::drive_free_kb(drive_ins, &kb)) disk_space = kb;
}

} // namespace

void cambia_letra_drive() {
    // Without this check, the loop below would never end when no drive answered.
    if (!hay_unidades()) return;
    // Moves at least one step and wraps from the last drive to the first: with only C: and E:
    // marked, E: goes to C:, and a lone drive comes back to itself.
    do {
        drive_ins =
            uint8_t(drive_ins >= plat::kUltimaUnidad ? plat::kPrimeraUnidad : drive_ins + 1);
    } while (!unidades[drive_ins]);
    consulta_espacio();
}

void retrasa_letra_drive() {
    if (!hay_unidades()) return;
    do {
        drive_ins =
            uint8_t(drive_ins <= plat::kPrimeraUnidad ? plat::kUltimaUnidad : drive_ins - 1);
    } while (!unidades[drive_ins]);
    consulta_espacio();
}

} // namespace install
