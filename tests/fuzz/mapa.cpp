// The stage map reader over arbitrary bytes, against a fixed set of enemy
// kinds and movement patterns.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fichero_memoria.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/mapa.h"
#include "game/movement.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "support/fatal.h"

namespace {

// Allocates a zeroed kind, copies the name with snprintf (cut to the name field), inserts it in
// the list and returns it so the caller can fill more fields.
template <class T> T *tipo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    memset(static_cast<void *>(t), 0, sizeof(T));
    snprintf(t->name, sizeof t->name, "%s", name);
    list_insert(lista, t);
    return t;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MODO = MODO_640x480;
    gestiona_modo_video();
    // NAVE gets a single normal sprite, a block from (0, 0) to (31, 31), so maps that place it
    // have a picture to use.
    TipoEnemigo *n = tipo(&ListaTiposEnemigos, "NAVE");
    n->NumSprNormal = 1;
    n->SprNormal[0] = newblock(0, 0, 31, 31);
    // ZIGZAG and ABAJO are the only movement patterns a map can name and have resolved.
    tipo(&ListaTiposMovimiento, "ZIGZAG");
    tipo(&ListaTiposMovimiento, "ABAJO");
    NombreNodriza[0] = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    const char *ruta = fichero.pon(data, size);
    // The last byte picks the mode: odd gives 320x200, even or an empty input gives 640x480; for
    // example a final 0x41 is odd, so 320x200.
    MODO = (size > 0 && (data[size - 1] & 1)) ? MODO_320x200 : MODO_640x480;
    TrapFatal trap;
    try {
        LoadMapa(ruta, "mierda1");
    } catch (const FatalError &) {
    }
    while (ListaEnemigosMapa) list_delete(&ListaEnemigosMapa, ListaEnemigosMapa);
    return 0;
}
