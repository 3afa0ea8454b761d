// Things: explosions, smoke and clouds. They only look: drawn, moved by their
// kind's speed and animated until their age ends them.
#include "game/cosas.h"

#include <cstring>

#include "game/tipos.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

TipoCosa *ListaTiposCosa = nullptr;
Cosa *ListaCosas = nullptr;
uint8_t CanalCosa = 4;

// A negative TimeRetardo or Vida stops the load with a script error. The speed goes through
// MitadModo13 only in 320x200 mode.
void LeeTiposCosa(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        TipoCosa *t = static_cast<TipoCosa *>(emalloc(sizeof(TipoCosa)));
        std::memset(t, 0, sizeof(TipoCosa));
        // On the list at once, so that a record cut short by a data error is still
        // freed with the others; the front of the list is where it ends anyway.
        list_insert(&ListaTiposCosa, t);
        LeeNombreRegistro(&lector, t->name);
        t->TimeRetardo = LeeClaveEntero(&lector, "TimeRetardo");
        if (t->TimeRetardo < 0) ErrorScript(&lector, "TimeRetardo negativo");
        t->Vida = LeeClaveEntero(&lector, "Vida");
        if (t->Vida < 0) ErrorScript(&lector, "Vida negativa");
        LeeSprites(&lector, "NumSpr", &t->NumSpr, t->Spr, MAX_SPR_TIPO, false);
        t->Sound = LeeSonido(&lector);
        t->Transparente = LeeClaveFlag(&lector, "Transparente");
        t->Velocidad = LeeClaveEntero(&lector, "Velocidad");
        if (MODO == MODO_320x200) t->Velocidad = MitadModo13(t->Velocidad);
    }
    CierraScript(&lector);
}

void LiberaTiposCosa() {
    while (ListaTiposCosa) {
        TipoCosa *t = ListaTiposCosa;
        LiberaSprites(t->NumSpr, t->Spr);
        FreeSonido(t->Sound);
        list_delete(&ListaTiposCosa, t);
    }
    while (ListaCosas) list_delete(&ListaCosas, ListaCosas);
}

TipoCosa *FIND_TIPO_COSA(const char *name) {
    for (TipoCosa *t = ListaTiposCosa; t; t = t->next)
        if (std::strcmp(t->name, name) == 0) return t;
    return nullptr;
}

void CreaCosa(int16_t x, int16_t y, TipoCosa *tipo) {
    if (!tipo) return;
    Cosa *c = static_cast<Cosa *>(emalloc(sizeof(Cosa)));
    c->x = x;
    c->y = y;
    c->ContadorAnim = 0;
    c->Frame = 0;
    c->Pasos = 0;
    c->Tipo = tipo;
    list_insert(&ListaCosas, c);
    PlaySonido(tipo->Sound, static_cast<uint8_t>(INIT_CHANEL + CanalCosa));
    CanalCosa++;
    if (CanalCosa == 8) CanalCosa = 5;
}

void CreaCosaCentrada(int16_t px, int16_t py, TipoCosa *tipo) {
    if (!tipo) return;
    // The middle entry comes from integer division. With NumSpr 5 this is Spr[2], and a 32 by 16
    // sprite puts the thing at (px - 16, py - 8).
    const Block *m = tipo->Spr[tipo->NumSpr / 2];
    CreaCosa(static_cast<int16_t>(px - AnchoBloque(m) / 2),
             static_cast<int16_t>(py - AltoBloque(m) / 2), tipo);
}

void GestionCosas() {
    Cosa *siguiente;
    // The next link is read first because the thing may be unlinked at the end of its own step.
    // Each thing is drawn where it stands and then moved, so the new y first shows on the
    // following frame.
    for (Cosa *c = ListaCosas; c; c = siguiente) {
        siguiente = c->next;
        TipoCosa *t = c->Tipo;
        const Block *s = t->Spr[c->Frame];
        if (s) {
            if (t->Transparente)
                PutTrans(c->x, c->y, s);
            else
                PutSprite(c->x, c->y, s);
        }
        c->y = static_cast<int16_t>(c->y + t->Velocidad);
        // With TimeRetardo T above 0, the counter runs from 0 to T and the step fires when it
        // equals T, once every T + 1 frames. With 0 the counter stays at 0 and a step fires every
        // frame.
        if (t->TimeRetardo == 0 || c->ContadorAnim == t->TimeRetardo) {
            if (t->TimeRetardo != 0) c->ContadorAnim = 0;
            // The last frame is held, not looped, for the rest of the thing's life.
            if (c->Frame < t->NumSpr - 1) c->Frame++;
            // Removal tests the count from before this step. With Vida 3 the steps see 0, 1, 2, 3
            // and 4, and the fifth step deletes the thing.
            int16_t antes = c->Pasos;
            c->Pasos++;
            if (antes > t->Vida) list_delete(&ListaCosas, c);
        } else {
            c->ContadorAnim++;
        }
    }
}
