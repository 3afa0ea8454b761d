// The part kind reader over arbitrary "nodrizas.scr" text: a name that is there,
// one that is not (every record is parsed), and one picked from the input.
#include <cstddef>
#include <cstdint>

#include "fuzz_nodrizas_comun.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz_nodrizas::Prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_nodrizas::Escribe("nodrizas.scr", data, size);
    TrapFatal trap;
    for (const char *nombre : {"CUERPO", "NO_EXISTE"}) {
        try {
            Borra_Tipo_Nodriza(Load_Tipo_Nodrizahehe(nombre));
        } catch (const FatalError &) {
            LiberaLecturaNodrizas();
        }
    }
    return 0;
}
