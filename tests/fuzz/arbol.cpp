// The mothership tree file reader over arbitrary bytes, with a fixed
// "nodrizas.scr" of two part kinds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_nodrizas_comun.h"
#include "support/fatal.h"

// Both part kinds name only EXPLO, BALA and BAJA, the kinds the shared set-up registers, so the
// reader can resolve every reference in them.
static const char SCRIPT[] =
    "[ A ]\nNumSprNormal: 1\nNameSpr: a.pcx\nNumSprDisparo: 0\nNumSprMuerto: 1\n"
    "NameSpr: m.pcx\nVelocidad: 2\nVida: 100\nRetardoDisparo: 5\nTipoDisparo: BALA\n"
    "NumExplosiones: 2\nTipoExplosion: EXPLO\nColision: YES\nPrincipal: YES\n"
    "Movimiento: BAJA\nPuntuacion: 10\n"
    "[ B ]\nNumSprNormal: 2\nNameSpr: b.pcx\nNameSpr: c.pcx\nNumSprDisparo: 0\n"
    "NumSprMuerto: 0\nVelocidad: 0\nVida: 30\nRetardoDisparo: 5\nTipoDisparo: NONE\n"
    "NumExplosiones: 1\nTipoExplosion: EXPLO\nColision: NO\nPrincipal: NO\n"
    "Movimiento: NINGUNO\nPuntuacion: 1\n";

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_nodrizas::Prepara();
    // sizeof SCRIPT - 1 leaves out the array's terminating null, so the file holds only the text.
    fuzz_nodrizas::Escribe("nodrizas.scr", reinterpret_cast<const uint8_t *>(SCRIPT),
                           sizeof SCRIPT - 1);
    CreaNodriza(&ListaNodrizasMapa, nullptr, 320, 50, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_nodrizas::Escribe("arbol.nod", data, size);
    TrapFatal trap;
    try {
        // A fatal error while reading reaches the catch as FatalError while trap is alive; the
        // partial reading state is then released.
        LoadNodrizaMapa2("arbol.nod");
    } catch (const FatalError &) {
        LiberaLecturaNodrizas();
    }
    // The tree is cleared after every input, read in full or not, so no input's parts carry over
    // to the next.
    BorraArbol(&ListaNodrizasMapa);
    return 0;
}
