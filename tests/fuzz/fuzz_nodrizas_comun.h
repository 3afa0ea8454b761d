// Shared set-up of the mothership fuzz targets: a scratch folder made current,
// pictures made up from nothing, and the kinds a part may name.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

#include <unistd.h>

namespace fuzz_nodrizas {

inline Block *PcxFicticio(const char *, uint8_t *) {
    return newblock(0, 0, 3, 3);
}

template <class T> void Tipo(T **lista, const char *name) {
    T *t = static_cast<T *>(emalloc(sizeof(T)));
    memset(static_cast<void *>(t), 0, sizeof(T));
    snprintf(t->name, sizeof t->name, "%s", name);
    list_insert(lista, t);
}

inline void Prepara() {
    char plantilla[] = "/tmp/zoltam_fuzz_nodrizas_XXXXXX";
    if (!mkdtemp(plantilla) || chdir(plantilla) != 0) abort();
    MODO = MODO_640x480;
    XMAX = 640;
    YMAX = 480;
    loadpcx_modos = PcxFicticio;
    Tipo(&ListaTiposCosa, "EXPLO");
    Tipo(&ListaTiposDisparo, "BALA");
    Tipo(&ListaTiposMovimiento, "BAJA");
}

inline void Escribe(const char *nombre, const uint8_t *data, size_t size) {
    FILE *f = fopen(nombre, "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);
}

} // namespace fuzz_nodrizas
