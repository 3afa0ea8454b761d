// The PCX reader at full and half size.
#include <cstdint>
#include <cstdio>

#include "graph/graph.h"
#include "runtime/filepak.h"
#include "fichero_memoria.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    const char *ruta = fichero.pon(data, size);

    ActivaFilePak(nullptr);
    TrapFatal trap;
    // 768 bytes, a 256-colour palette of RGB triples.
    uint8_t pal[768];
    try {
        // The same bytes go through both readers and each result is freed; a fatal error in the
        // first skips the second.
        freeblock(loadpcx(ruta, pal));
        freeblock(loadpcx_320x200(ruta, pal));
    } catch (const FatalError &) {
    }
    return 0;
}
