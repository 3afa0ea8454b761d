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

// A short or damaged file ends the search where the damage is; what was read
// stays. One line says so.
void aviso_mapa(const char *file, const char *que) {
    printf("Aviso: mapa %s danado (%s); se queda lo leido.\n", file, que);
    fflush(stdout);
}

// A name field must hold its terminator; the bytes after it carry no meaning.
bool nombre_campo(const uint8_t *campo, char *nombre) {
    memcpy(nombre, campo, LONG_NOMBRE_MAPA);
    return memchr(nombre, 0, LONG_NOMBRE_MAPA) != nullptr;
}

} // namespace

void LoadMapa(const char *file, const char *seccion) {
    // The archive's open writes the name in capitals: hand it a copy.
    char nombre_fichero[100];
    snprintf(nombre_fichero, sizeof nombre_fichero, "%s", file);
    FILE *f = FOpen(nombre_fichero, "rb");
    if (!f) return;
    long tamano = -1;
    if (FSeek(f, 0, SEEK_END) == 0) tamano = ftell(f);
    FSeek(f, 0, SEEK_SET);
    for (;;) {
        uint8_t cabecera[LONG_NOMBRE_MAPA + 2];
        // After a section that is not asked for may come the mothership part,
        // which is no section: the end of the file there is no damage.
        if (FRead(cabecera, 1, sizeof cabecera, f) != sizeof cabecera) break;
        int16_t n = le16(cabecera + LONG_NOMBRE_MAPA);
        // A negative count would seek backwards and read the same section forever.
        if (n < 0) {
            aviso_mapa(file, "numero de enemigos negativo");
            break;
        }
        if (memchr(cabecera, 0, LONG_NOMBRE_MAPA) == nullptr ||
            strcmp(reinterpret_cast<const char *>(cabecera), seccion) != 0) {
            const long salto = static_cast<long>(n) * TAM_REGISTRO_MAPA;
            if (tamano >= 0 && ftell(f) + salto > tamano) break;
            if (FSeek(f, salto, SEEK_CUR) != 0) break;
            continue;
        }
        for (int16_t i = 0; i < n; ++i) {
            uint8_t r[TAM_REGISTRO_MAPA];
            char tipo[LONG_NOMBRE_MAPA], mov[LONG_NOMBRE_MAPA];
            if (FRead(r, 1, sizeof r, f) != sizeof r) {
                aviso_mapa(file, "seccion cortada");
                break;
            }
            if (!nombre_campo(r + 4, tipo) || !nombre_campo(r + 34, mov)) {
                aviso_mapa(file, "nombre sin terminar");
                break;
            }
            int16_t x = le16(r), y = le16(r + 2);
            if (MODO == MODO_320x200) {
                x = static_cast<int16_t>(x >> 1);
                y = static_cast<int16_t>(y >> 1);
            }
            TipoEnemigo *te = FIND_TIPO_ENEMIGO(tipo);
            if (!te) error_mapa(f, file, "no existe el tipo de enemigo", tipo);
            TipoMovimiento *tm = FIND_TIPO_MOVIMIENTO(mov);
            if (!tm) error_mapa(f, file, "no existe el movimiento", mov);
            CreaEnemigoMapa(x, y, te, tm);
        }
        // The motherships come from their own file, whatever state this one is in.
        LoadNodrizaMapa2(NombreNodriza);
        break;
    }
    FClose(f);
}
