// Part kinds: every node reads its own copy of its kind from "nodrizas.scr".
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

static const char FICHERO_NODRIZAS[] = "nodrizas.scr";

// What a read in progress holds, so that a trapped fatal error can give it back.
// Script errors close the script themselves.
static TipoNodriza *TipoEnCurso = nullptr;
static LectorScript Lector = {nullptr, FICHERO_NODRIZAS, {0}};

void Borra_Tipo_Nodriza(TipoNodriza *tipo) {
    if (!tipo) return;
    for (int32_t i = 0; i < tipo->NumSprNormal; i++) freeblock(tipo->SprNormal[i]);
    for (int32_t i = 0; i < tipo->NumSprDisparo; i++) freeblock(tipo->SprDisparo[i]);
    for (int32_t i = 0; i < tipo->NumSprMuerto; i++) freeblock(tipo->SprMuerto[i]);
    efree(tipo);
}

// "<count key>: %d" and that many "NameSpr: %s" lines; pictures are loaded only
// for the record asked for. The count grows as pictures load, so a failure half
// way frees exactly what was loaded.
static void LeeSpritesNodriza(LectorScript *lector, const char *clave, int32_t minimo, int32_t *num,
                              Block **spr, bool cargar) {
    int32_t n = LeeClaveEntero(lector, clave);
    if (n < minimo || n > MAX_SPR_NODRIZA) {
        char que[120];
        snprintf(que, sizeof que, "%s: %d fuera de %d a %d", clave, n, minimo, MAX_SPR_NODRIZA);
        ErrorScript(lector, que);
    }
    uint8_t paleta[768];
    for (int32_t i = 0; i < n; i++) {
        char word[LONG_PALABRA];
        LeeClavePalabra(lector, "NameSpr", word, sizeof word);
        if (cargar) {
            spr[i] = loadpcx_modos(word, paleta);
            *num = i + 1;
        }
    }
}

// Reads the rest of the record asked for, after its name.
static void LeeRegistroNodriza(LectorScript *lector, TipoNodriza *t, bool cargar) {
    LeeSpritesNodriza(lector, "NumSprNormal", 1, &t->NumSprNormal, t->SprNormal, cargar);
    LeeSpritesNodriza(lector, "NumSprDisparo", 0, &t->NumSprDisparo, t->SprDisparo, cargar);
    LeeSpritesNodriza(lector, "NumSprMuerto", 0, &t->NumSprMuerto, t->SprMuerto, cargar);
    t->Velocidad = MitadModo13(LeeClaveEntero(lector, "Velocidad"));
    t->Vida = LeeClaveEntero(lector, "Vida");
    t->RetardoDisparo = LeeClaveEntero(lector, "RetardoDisparo");
    if (t->RetardoDisparo < 0) ErrorScript(lector, "RetardoDisparo negativo");
    char word[LONG_PALABRA];
    LeeClavePalabra(lector, "TipoDisparo", word, sizeof word);
    if (cargar && strcmp(word, "NONE") != 0) {
        t->TipoDisparo = FIND_TIPO_DISPARO(word);
        if (!t->TipoDisparo) ErrorScriptTexto(lector, "Error al asignar disparo a nodriza.", word);
    }
    t->NumExplosiones = LeeClaveEntero(lector, "NumExplosiones");
    if (t->NumExplosiones < 0 || t->NumExplosiones > 1000)
        ErrorScript(lector, "NumExplosiones fuera de 0 a 1000");
    LeeClavePalabra(lector, "TipoExplosion", word, sizeof word);
    if (cargar) {
        t->TipoExplosion = FIND_TIPO_COSA(word);
        if (!t->TipoExplosion)
            ErrorScriptTexto(lector, "Error al asignar explosion a nodriza.", word);
    }
    LeeClavePalabra(lector, "Colision", word, sizeof word);
    t->Colision = strcmp(word, "NO") == 0 ? 0 : 1;
    LeeClavePalabra(lector, "Principal", word, sizeof word);
    t->Principal = strcmp(word, "NO") == 0 ? 0 : 1;
    LeeClavePalabra(lector, "Movimiento", word, sizeof word);
    if (cargar) t->Movimiento = FIND_TIPO_MOVIMIENTO(word);
    t->Puntuacion = LeeClaveEntero(lector, "Puntuacion");
}

// Passes over a record that was not asked for: its keys are read in order so
// that the next record is found where the reader expects it; what does not fit
// ends the pass quietly and the search goes on from there.
static void SaltaRegistroNodriza(LectorScript *lector) {
    char word[LONG_PALABRA];
    int32_t n = 0;
    for (const char *clave : {"NumSprNormal", "NumSprDisparo", "NumSprMuerto"}) {
        if (!PruebaClaveEntero(lector, clave, &n)) return;
        for (int32_t i = 0; i < n; i++)
            if (!PruebaClavePalabra(lector, "NameSpr", word, sizeof word)) return;
    }
    for (const char *clave : {"Velocidad", "Vida", "RetardoDisparo"})
        if (!PruebaClaveEntero(lector, clave, &n)) return;
    if (!PruebaClavePalabra(lector, "TipoDisparo", word, sizeof word)) return;
    if (!PruebaClaveEntero(lector, "NumExplosiones", &n)) return;
    for (const char *clave : {"TipoExplosion", "Colision", "Principal", "Movimiento"})
        if (!PruebaClavePalabra(lector, clave, word, sizeof word)) return;
    PruebaClaveEntero(lector, "Puntuacion", &n);
}

static void LiberaLecturaTipo() {
    if (TipoEnCurso) Borra_Tipo_Nodriza(TipoEnCurso);
    TipoEnCurso = nullptr;
    CierraScript(&Lector);
}

TipoNodriza *Load_Tipo_Nodrizahehe(const char *name) {
    LiberaLecturaTipo();
    char nombre[sizeof FICHERO_NODRIZAS];
    memcpy(nombre, FICHERO_NODRIZAS, sizeof nombre); // the archive's open upper-cases it
    LectorScript &lector = Lector;
    lector.registro[0] = 0;
    lector.f = FOpen(nombre, "rt");
    if (!lector.f) return nullptr;
    TipoNodriza *encontrado = nullptr;
    while (!encontrado && BuscaRegistro(&lector)) {
        TipoNodriza *t = static_cast<TipoNodriza *>(emalloc(sizeof(TipoNodriza)));
        memset(t, 0, sizeof(TipoNodriza));
        TipoEnCurso = t;
        // Only the record asked for is checked; a name too long to be it is
        // another record.
        bool es = LeeNombreRegistroSi(&lector, t->name) == NOMBRE_OK && strcmp(t->name, name) == 0;
        if (es) {
            LeeRegistroNodriza(&lector, t, true);
            encontrado = t;
        } else {
            SaltaRegistroNodriza(&lector);
            efree(t);
        }
        TipoEnCurso = nullptr;
    }
    CierraScript(&lector);
    return encontrado;
}

// Tree-file side of the clean-up; defined with the tree-file reader.
void LiberaLecturaArbol();

void LiberaLecturaNodrizas() {
    LiberaLecturaTipo();
    LiberaLecturaArbol();
}
