/*
 * Holds three linked lists: enemy kinds read from a script, map placements waiting above the view,
 * and live enemies. Each frame, GestionaEnemigosMapa turns placements whose map row has scrolled
 * into view into live enemies. GestionaEnemigos then draws, animates, fires and moves each live
 * enemy, and drops it when its movement ends. QuitaVidaEnemigo takes damage and, at zero life,
 * credits the killer, spreads explosions, may drop an item, scores and frees the enemy. Live
 * enemies point into the kind list, so kinds must be loaded first.
 */
#include "game/enemigos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/movement.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

TipoEnemigo *ListaTiposEnemigos = nullptr;
Enemigo *ListaEnemigos = nullptr;
EnemigoMapa *ListaEnemigosMapa = nullptr;

// Item and shot kinds must already be loaded, because GeneraItem and TipoDisparo names are looked
// up in their lists here. Each record starts zeroed, so a kind with no item, or with TipoDisparo
// NONE, keeps null pointers.
void LeeTiposEnemigos(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        auto *t = static_cast<TipoEnemigo *>(emalloc(sizeof(TipoEnemigo)));
        memset(static_cast<void *>(t), 0, sizeof *t);
        // On the list from the start, so a record left half read is freed with the rest.
        list_insert(&ListaTiposEnemigos, t);
        LeeNombreRegistro(&lector, t->name);
        t->TimeRetardo = LeeClaveEntero(&lector, "TimeRetardo");
        LeeSprites(&lector, "NumSprNormal", &t->NumSprNormal, t->SprNormal, MAX_SPR_ENEMIGO, false);
        // Every enemy needs a first sprite: it gives its size.
        if (t->NumSprNormal < 1) ErrorScript(&lector, "NumSprNormal: 0 fuera de 1 a 50");
        LeeSprites(&lector, "NumSprDisparo", &t->NumSprDisparo, t->SprDisparo, MAX_SPR_ENEMIGO,
                   false);
        char word[LONG_PALABRA];
        t->GeneraItem = LeeClaveFlag(&lector, "GeneraItem");
        if (t->GeneraItem) {
            LeeClavePalabra(&lector, "TipoItem", word, sizeof word);
            t->TipoItem = FIND_TIPO_ITEM(word);
            if (!t->TipoItem) {
                char texto[200];
                snprintf(texto, sizeof texto, "Error al asignar TipoItem %s al enemigo %s.", word,
                         t->name);
                ErrorScriptTexto(&lector, texto, word);
            }
        }
        t->Velocidad = MitadModo13(LeeClaveEntero(&lector, "Velocidad"));
        t->Vida = LeeClaveEntero(&lector, "Vida");
        t->RetardoDisparo = LeeClaveEntero(&lector, "RetardoDisparo");
        LeeClavePalabra(&lector, "TipoDisparo", word, sizeof word);
        if (strcmp(word, "NONE") != 0) {
            t->TipoDisparo = FIND_TIPO_DISPARO(word);
            if (!t->TipoDisparo)
                ErrorScriptTexto(&lector, "Error al asignar TipoDisparo a un enemigo.", word);
        }
        t->NumExplosiones = LeeClaveEntero(&lector, "NumExplosiones");
        t->TipoExplosion = LeeClaveCosa(&lector, "TipoExplosion", word, sizeof word);
        if (!t->TipoExplosion)
            ErrorScriptTexto(&lector, "Error al asignar TipoExplosion a un enemigo.", word);
        t->Colision = LeeClaveFlag(&lector, "Colision");
        t->Puntuacion = LeeClaveEntero(&lector, "Puntuacion");
    }
    CierraScript(&lector);
}

// Live enemies and placements are emptied too, since their records point at the kinds freed here.
// Every slot of both sprite arrays goes to freeblock, whatever the counts.
void LiberaTiposEnemigos() {
    while (ListaTiposEnemigos) {
        TipoEnemigo *t = ListaTiposEnemigos;
        for (int32_t i = 0; i < MAX_SPR_ENEMIGO; ++i) {
            freeblock(t->SprNormal[i]);
            freeblock(t->SprDisparo[i]);
        }
        list_delete(&ListaTiposEnemigos, t);
    }
    while (ListaEnemigos) list_delete(&ListaEnemigos, ListaEnemigos);
    while (ListaEnemigosMapa) list_delete(&ListaEnemigosMapa, ListaEnemigosMapa);
}

TipoEnemigo *FIND_TIPO_ENEMIGO(const char *name) {
    for (TipoEnemigo *t = ListaTiposEnemigos; t; t = t->next)
        if (strcmp(t->name, name) == 0) return t;
    return nullptr;
}

// Speed and life are copied from the kind, so each enemy loses life on its own; frame, delays and
// movement step start at 0.
void CreaEnemigo(int16_t x, int16_t y, TipoEnemigo *tipo, TipoMovimiento *movimiento) {
    if (!tipo) return;
    auto *e = static_cast<Enemigo *>(emalloc(sizeof(Enemigo)));
    memset(static_cast<void *>(e), 0, sizeof *e);
    e->x = x;
    e->y = y;
    e->Tipo = tipo;
    e->Movimiento = movimiento;
    e->Velocidad = static_cast<int16_t>(tipo->Velocidad);
    e->Vida = static_cast<int16_t>(tipo->Vida);
    list_insert(&ListaEnemigos, e);
}

// Speed and life stay 0 in a placement; CreaEnemigo fills them in when it comes alive.
void CreaEnemigoMapa(int16_t x, int16_t mapay, TipoEnemigo *tipo, TipoMovimiento *movimiento) {
    if (!tipo) return;
    auto *e = static_cast<EnemigoMapa *>(emalloc(sizeof(EnemigoMapa)));
    memset(static_cast<void *>(e), 0, sizeof *e);
    e->x = x;
    e->MapaY = mapay;
    e->Tipo = tipo;
    e->Movimiento = movimiento;
    list_insert(&ListaEnemigosMapa, e);
}

void GestionaEnemigosMapa() {
    EnemigoMapa *m = ListaEnemigosMapa;
    while (m) {
        EnemigoMapa *sig = m->next;
        int h = AltoBloque(m->Tipo->SprNormal[0]);
        int pos = PosMapaTotal;
        // A placement comes alive once its top row is within one sprite height above the view.
        // Example: PosMapaTotal 1000, sprite height 20, MapaY 985 gives 980 < 985, so it becomes
        // an enemy at screen y -15, partly above the top.
        if (pos - h < m->MapaY && m->MapaY < pos + YMAX) {
            CreaEnemigo(m->x, static_cast<int16_t>(m->MapaY - pos), m->Tipo, m->Movimiento);
            list_delete(&ListaEnemigosMapa, m);
        }
        m = sig;
    }
}

namespace {

// Frames outside 1 to NumSprNormal - 1 fall back to sprite 0, so no slot past the kind's count is
// read.
const Block *sprite_actual(const Enemigo *e) {
    const TipoEnemigo *t = e->Tipo;
    if (e->Frame > 0 && e->Frame < t->NumSprNormal && e->Frame < MAX_SPR_ENEMIGO)
        return t->SprNormal[e->Frame];
    return t->SprNormal[0];
}

} // namespace

void GestionaEnemigos() {
    Enemigo *e = ListaEnemigos;
    while (e) {
        Enemigo *sig = e->next;
        TipoEnemigo *t = e->Tipo;
        const Block *s = sprite_actual(e);
        int16_t cw = AnchoBloque(s), ch = AltoBloque(s);
        if (s) {
            if (t->Colision)
                PutSombraPeque(static_cast<int16_t>(e->x + cw), static_cast<int16_t>(e->y + ch), s);
            else
                PutSombra(static_cast<int16_t>(e->x + 10), static_cast<int16_t>(e->y + 10), s);
            PutSprite(e->x, e->y, s);
        }
        // RetardoFrame counts up to TimeRetardo. With 2, the frame moves on every third call and
        // wraps to 0 after the last sprite.
        if (e->RetardoFrame == t->TimeRetardo) {
            e->RetardoFrame = 0;
            e->Frame = static_cast<int16_t>(e->Frame >= t->NumSprNormal - 1 ? 0 : e->Frame + 1);
        } else {
            e->RetardoFrame = static_cast<int16_t>(e->RetardoFrame + 1);
        }
        if (t->TipoDisparo) {
            if (e->RetardoDisparo == t->RetardoDisparo) {
                e->RetardoDisparo = 0;
                // The shot leaves from the middle of the sprite's bottom edge, aimed at the
                // nearest player who still has lives.
                CreaDisparoEnemigo(static_cast<int16_t>(e->x + (cw >> 1)),
                                   static_cast<int16_t>(e->y + ch), t->TipoDisparo,
                                   PlayerMasCercano(e->x, e->y));
            } else {
                e->RetardoDisparo = static_cast<int16_t>(e->RetardoDisparo + 1);
            }
        }
        // Movement gets sprite 0's size, so its values stay the same whatever frame is shown. A
        // true result frees e, which is why sig was saved.
        int16_t w = AnchoBloque(t->SprNormal[0]), h = AltoBloque(t->SprNormal[0]);
        if (GestionaMovimiento(&e->x, &e->y, &e->Movimiento, &e->Paso, &e->Espera, &e->Velocidad,
                               static_cast<int16_t>(2 * w), static_cast<int16_t>(2 * h), w, h, 0))
            list_delete(&ListaEnemigos, e);
        e = sig;
    }
}

// The enemy survives while its life stays above 0: Vida 3 hit for 5 goes to -2 and dies. A death
// frees the record, so the caller must not use the pointer again.
void QuitaVidaEnemigo(Enemigo *enemigo, int16_t daño, uint8_t numero) {
    enemigo->Vida = static_cast<int16_t>(enemigo->Vida - daño);
    if (enemigo->Vida > 0) return;
    if (numero == 1) Player1.Muertos = static_cast<int16_t>(Player1.Muertos + 1);
    if (numero == 2) Player2.Muertos = static_cast<int16_t>(Player2.Muertos + 1);
    TipoEnemigo *t = enemigo->Tipo;
    TipoCosa *ex = t->TipoExplosion;
    int16_t w = AnchoBloque(t->SprNormal[0]), h = AltoBloque(t->SprNormal[0]);
    if (ex) {
        // The explosion kind's middle sprite sizes the blasts: with NumSpr 7 it is Spr[3].
        const Block *m =
            ex->NumSpr > 0 && ex->NumSpr / 2 < MAX_SPR_TIPO ? ex->Spr[ex->NumSpr / 2] : ex->Spr[0];
        int16_t ew = AnchoBloque(m), eh = AltoBloque(m);
        for (int32_t i = 0; i < t->NumExplosiones; ++i) {
            // Separate statements fix the order of the two draws, x before y.
            int r1 = rand();
            int r2 = rand();
            int ox = w > 0 ? r1 % w : 0;
            int oy = h > 0 ? r2 % h : 0;
            // The half-widths cancel, leaving x - ew/2 + ox, so each blast is centred on a random
            // point of the enemy's box. With x 100, w 40 and ew 20, the left edges fall from 90 to
            // 129.
            CreaCosa(static_cast<int16_t>(enemigo->x + (w >> 1) - (ew >> 1) + ox - (w >> 1)),
                     static_cast<int16_t>(enemigo->y + (h >> 1) - (eh >> 1) + oy - (h >> 1)), ex);
        }
    }
    if (t->GeneraItem) CreaItem(enemigo->x, enemigo->y, t->TipoItem);
    AumentaPuntuacion(numero, static_cast<int16_t>(t->Puntuacion));
    list_delete(&ListaEnemigos, enemigo);
}

// A player with no lives is never chosen unless both have none; then Player2 is returned. Distance
// is Manhattan and ties go to Player2: from (0,0), players at (10,0) and (0,10) both score 10.
Player *PlayerMasCercano(int16_t x, int16_t y) {
    if (Player1.Vidas == 0) return &Player2;
    if (Player2.Vidas == 0) return &Player1;
    int16_t d1 = static_cast<int16_t>(abs(Player1.x - x) + abs(Player1.y - y));
    int16_t d2 = static_cast<int16_t>(abs(Player2.x - x) + abs(Player2.y - y));
    return d1 < d2 ? &Player1 : &Player2;
}
