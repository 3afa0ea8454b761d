// The shot, enemy and movement type script readers over arbitrary text. The
// first byte picks the reader; the rest is the script. Pictures are made up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fichero_memoria.h"
#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/items.h"
#include "game/movement.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "support/fatal.h"

namespace {

Block *pcx_ficticio(const char *, uint8_t *) {
    return newblock(0, 0, 3, 3);
}

template <class T> void tipo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    memset(static_cast<void *>(t), 0, sizeof(T));
    snprintf(t->name, sizeof t->name, "%s", name);
    list_insert(lista, t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    if (size < 1) return 0;
    MODO = (data[0] & 0x80) ? MODO_320x200 : MODO_640x480;
    gestiona_modo_video();
    loadpcx_modos = pcx_ficticio;
    // The kinds the scripts may name.
    tipo(&ListaTiposCosa, "EXPLO");
    tipo(&ListaTiposItem, "DINERIN");
    tipo(&ListaTiposDisparo, "BALA");
    const char *ruta = fichero.pon(data + 1, size - 1);
    TrapFatal trap;
    try {
        switch (data[0] % 3) {
        case 0:
            LeeTiposDisparo(ruta);
            break;
        case 1:
            LeeTiposEnemigos(ruta);
            break;
        default:
            LeeTiposMovimiento(ruta);
            break;
        }
    } catch (const FatalError &) {
    }
    LiberaTiposEnemigos();
    LiberaTiposMovimiento();
    LiberaTiposDisparo();
    LiberaTiposItem();
    LiberaTiposCosa();
    return 0;
}
