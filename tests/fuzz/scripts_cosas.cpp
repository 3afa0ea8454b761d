// The thing and item type script readers over arbitrary text. The first byte
// picks the reader and the mode; the rest is the script. Pictures are made up.
#include <cstddef>
#include <cstdint>

#include "fichero_memoria.h"
#include "game/cosas.h"
#include "game/items.h"
#include "graph/graph.h"
#include "support/fatal.h"

namespace {

Block *pcx_ficticio(const char *, uint8_t *) {
    return newblock(0, 0, 3, 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    if (size < 1) return 0;
    MODO = (data[0] & 0x80) ? MODO_320x200 : MODO_640x480;
    gestiona_modo_video();
    loadpcx_modos = pcx_ficticio;
    const char *ruta = fichero.pon(data + 1, size - 1);
    TrapFatal trap;
    try {
        if (data[0] & 1)
            LeeTiposItem(ruta);
        else
            LeeTiposCosa(ruta);
        // Whatever was read must be usable: one of each kind through a frame.
        for (TipoCosa *t = ListaTiposCosa; t; t = t->next) CreaCosaCentrada(10, 10, t);
        for (TipoItem *t = ListaTiposItem; t; t = t->next) CreaItem(10, 10, t);
    } catch (const FatalError &) {
    }
    LiberaTiposItem();
    LiberaTiposCosa();
    return 0;
}
