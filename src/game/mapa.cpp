#include "game/mapa.h"

#include <cstdio>
#include <cstring>

#include "game/enemigos.h"
#include "game/globales.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

namespace {

int16_t le16(const uint8_t *p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void error_mapa(FILE *f, const char *file, const char *que, const char *valor) {
    FClose(f);
    char msg[300];
    snprintf(msg, sizeof msg, "Error en el mapa %s: %s %s.\n", file, que, valor);
    GERROR(msg);
}

// A name field must hold its terminator; the bytes after it carry no meaning.
const char *nombre_campo(FILE *f, const char *file, const uint8_t *campo, char *nombre) {
    memcpy(nombre, campo, LONG_NOMBRE_MAPA);
    if (!memchr(nombre, 0, LONG_NOMBRE_MAPA)) {
        nombre[LONG_NOMBRE_MAPA - 1] = 0;
        error_mapa(f, file, "nombre sin terminar", nombre);
    }
    return nombre;
}

} // namespace

void LoadMapa(const char *file, const char *seccion) {
    // The archive's open writes the name in capitals: hand it a copy.
    char nombre_fichero[100];
    snprintf(nombre_fichero, sizeof nombre_fichero, "%s", file);
    FILE *f = FOpen(nombre_fichero, "rb");
    if (!f) return;
    for (;;) {
        uint8_t cabecera[LONG_NOMBRE_MAPA + 2];
        if (FRead(cabecera, 1, sizeof cabecera, f) != sizeof cabecera) break;
        char nombre[LONG_NOMBRE_MAPA];
        memcpy(nombre, cabecera, LONG_NOMBRE_MAPA);
        nombre[LONG_NOMBRE_MAPA - 1] = 0;
        int16_t n = le16(cabecera + LONG_NOMBRE_MAPA);
        char cuenta[16];
        snprintf(cuenta, sizeof cuenta, "%d", n);
        // A negative count would seek backwards and read the same section forever.
        if (n < 0) error_mapa(f, file, "numero de enemigos negativo:", cuenta);
        if (memchr(cabecera, 0, LONG_NOMBRE_MAPA) == nullptr ||
            strcmp(reinterpret_cast<const char *>(cabecera), seccion) != 0) {
            if (FSeek(f, static_cast<long>(n) * TAM_REGISTRO_MAPA, SEEK_CUR) != 0) break;
            continue;
        }
        for (int16_t i = 0; i < n; ++i) {
            uint8_t r[TAM_REGISTRO_MAPA];
            if (FRead(r, 1, sizeof r, f) != sizeof r)
                error_mapa(f, file, "fichero cortado en la seccion", seccion);
            int16_t x = le16(r), y = le16(r + 2);
            if (MODO == MODO_320x200) {
                x = static_cast<int16_t>(x >> 1);
                y = static_cast<int16_t>(y >> 1);
            }
            char tipo[LONG_NOMBRE_MAPA], mov[LONG_NOMBRE_MAPA];
            nombre_campo(f, file, r + 4, tipo);
            nombre_campo(f, file, r + 34, mov);
            TipoEnemigo *te = FIND_TIPO_ENEMIGO(tipo);
            if (!te) error_mapa(f, file, "no existe el tipo de enemigo", tipo);
            TipoMovimiento *tm = FIND_TIPO_MOVIMIENTO(mov);
            if (!tm) error_mapa(f, file, "no existe el movimiento", mov);
            CreaEnemigoMapa(x, y, te, tm);
        }
        LoadNodrizaMapa2(NombreNodriza);
        break;
    }
    FClose(f);
}
