// Mothership tree files: node records in pre-order, then "FIN" and a zero byte.
#include <cstdio>
#include <cstring>

#include "game/nodrizas.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

namespace {

// A node record: the 96-byte node image (only the four positions at 66..73 are
// used), the kind name at 96, the pattern name at 126 (not used: the kind's own
// pattern is) and the child count at 156.
constexpr int TAM_NODO = 158;
constexpr int OFS_X = 66, OFS_Y = 68, OFS_OFFX = 70, OFS_OFFY = 72;
constexpr int OFS_TIPO = 96;

// The file being read, for the messages and for the clean-up after a trapped error.
const char *FicheroArbol = "";
FILE *ArbolEnCurso = nullptr;
int Profundidad = 0;
char mensaje[200];

[[noreturn]] void ErrorArbol(const char *que) {
    snprintf(mensaje, sizeof mensaje, "Error en el fichero %s: %s.\n", FicheroArbol, que);
    GERROR(mensaje);
}

int16_t Lee16(const uint8_t *p) {
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

} // namespace

void LiberaLecturaArbol() {
    if (ArbolEnCurso) FClose(ArbolEnCurso);
    ArbolEnCurso = nullptr;
    Profundidad = 0;
}

// Node record of a tree file: the node's place and its kind, loaded by name.
NodoNodriza *LeeNodoNodriza(FILE *stream) {
    uint8_t r[TAM_NODO - 2];
    if (FRead(r, 1, sizeof r, stream) != sizeof r) ErrorArbol("fichero cortado dentro de un nodo");
    char tipo[31];
    memcpy(tipo, r + OFS_TIPO, 30);
    tipo[30] = 0;
    if (memchr(r + OFS_TIPO, 0, 30) == nullptr || tipo[0] == 0)
        ErrorArbol("nombre de pieza sin terminar o vacio");
    TipoNodriza *t = Load_Tipo_Nodrizahehe(tipo);
    if (!t) {
        snprintf(mensaje, sizeof mensaje,
                 "Error en el fichero %s: la pieza %s no esta en nodrizas.scr.\n", FicheroArbol,
                 tipo);
        GERROR(mensaje);
    }
    NodoNodriza *n = static_cast<NodoNodriza *>(emalloc(sizeof(NodoNodriza)));
    memset(n, 0, sizeof(NodoNodriza));
    n->x = Lee16(r + OFS_X);
    n->y = Lee16(r + OFS_Y);
    n->OffsetX = Lee16(r + OFS_OFFX);
    n->OffsetY = Lee16(r + OFS_OFFY);
    if (MODO == MODO_320x200) {
        n->x = int16_t(n->x >> 1);
        n->y = int16_t(n->y >> 1);
        n->OffsetX = int16_t(n->OffsetX >> 1);
        n->OffsetY = int16_t(n->OffsetY >> 1);
    }
    n->Tipo = t;
    n->Vida = int16_t(t->Vida);
    n->Movimiento = t->Movimiento;
    return n;
}

void LoadNodoNodriza(NodoNodriza **head, NodoNodriza *padre, FILE *stream) {
    if (++Profundidad > MAX_PROFUNDIDAD_NODRIZA) ErrorArbol("arbol demasiado profundo");
    NodoNodriza *n = CreaNodriza(head, padre, 0, 0, nullptr, stream);
    uint8_t b[2];
    if (FRead(b, 1, 2, stream) != 2) ErrorArbol("fichero cortado dentro de un nodo");
    int16_t hijos = Lee16(b);
    if (hijos < 0) ErrorArbol("numero de hijos negativo");
    for (int16_t i = 0; i < hijos; i++) LoadNodoNodriza(&n, n, stream);
    Profundidad--;
}

void LoadNodrizaMapa2(const char *file) {
    LiberaLecturaArbol();
    char nombre[LONG_PALABRA];
    snprintf(nombre, sizeof nombre, "%s", file); // the archive's open upper-cases it
    FILE *f = FOpen(nombre, "rb");
    if (!f) return;
    FicheroArbol = file;
    ArbolEnCurso = f;
    uint8_t fin[4];
    bool primero = true;
    for (;;) {
        size_t leidos = FRead(fin, 1, 4, f);
        bool marca = leidos == 4 && memcmp(fin, "FIN", 4) == 0;
        if (marca && primero) ErrorArbol("no hay ningun arbol antes de FIN");
        if (marca) break;
        if (leidos < 4) ErrorArbol("falta la marca FIN al final");
        FSeek(f, -4, SEEK_CUR);
        primero = false;
        LoadNodoNodriza(&ListaNodrizasMapa, ListaNodrizasMapa, f);
    }
    ArbolEnCurso = nullptr;
    FClose(f);
}
