// Special shots: the kinds of "DSpecial.scr", their flight rules, hits on
// enemies and the homing ball's choice of target.
#include "game/disparos_esp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/cosas.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

TipoDSpecial *ListaTiposDSpecial = nullptr;
DSpecial *ListaDSpecial = nullptr;

// Voice offset from INIT_CHANEL of the next special shot: 8 and 9 in turn.
static uint8_t CanalDSpecial = 8;

// Numbers other than 1 and 2 give null, and then no launch or hit count is kept.
static Player *PlayerNumero(uint8_t numero) {
    if (numero == 1) return &Player1;
    if (numero == 2) return &Player2;
    return nullptr;
}

// Returns the word's position in the list plus one, so "LATERAL_UP" gives 5. A word not in the
// list gives 0, which the loader rejects.
int16_t FindDireccionDSpecial(const char *word) {
    static const char *const nombres[] = {"UP",         "RIGHT",   "DOWN",         "LEFT",
                                          "LATERAL_UP", "LATERAL", "TELEDIRIGIDO", "CAIDA_LIBRE"};
    for (int16_t i = 0; i < 8; i++)
        if (strcmp(word, nombres[i]) == 0) return int16_t(i + 1);
    return 0;
}

void LeeTiposDSpecial(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        TipoDSpecial *t = static_cast<TipoDSpecial *>(emalloc(sizeof(TipoDSpecial)));
        memset(t, 0, sizeof(TipoDSpecial));
        // Listed at once so that a record cut short by a data error is still freed.
        list_insert(&ListaTiposDSpecial, t);
        LeeNombreRegistro(&lector, t->name);
        char word[LONG_PALABRA];
        LeeClavePalabra(&lector, "Direccion", word, sizeof word);
        t->Direccion = FindDireccionDSpecial(word);
        if (t->Direccion == 0)
            ErrorScriptTexto(&lector, "Error al asignar direccion a un dspecial.", word);
        t->Velocidad = MitadModo13(LeeClaveEntero(&lector, "Velocidad"));
        t->Daño = LeeClaveEntero(&lector, "Da\xA4o");
        // A name that is no thing kind makes the kind pierce.
        t->TipoExplosion = LeeClaveCosa(&lector, "TipoExplosion", word, sizeof word);
        // The speed always goes through MitadModo13. A negative TimeRetardo stops the load.
        t->TimeRetardo = LeeClaveEntero(&lector, "TimeRetardo");
        if (t->TimeRetardo < 0) ErrorScript(&lector, "TimeRetardo negativo");
        LeeSprites(&lector, "NumSpr", &t->NumSpr, t->Spr, MAX_SPR_TIPO, true);
        // The menu picture is loaded from the file named by NameDMenu. The palette it brings goes
        // into a local buffer and is dropped.
        LeeClavePalabra(&lector, "NameDMenu", word, sizeof word);
        uint8_t paleta[768];
        t->DMenu = loadpcx_modos(word, paleta);
        t->Sound = LeeSonido(&lector);
    }
    CierraScript(&lector);
}

void LiberaTiposDSpecial() {
    while (ListaTiposDSpecial) {
        TipoDSpecial *t = ListaTiposDSpecial;
        LiberaSprites(t->NumSpr, t->Spr);
        freeblock(t->DMenu);
        FreeSonido(t->Sound);
        list_delete(&ListaTiposDSpecial, t);
    }
    while (ListaDSpecial) list_delete(&ListaDSpecial, ListaDSpecial);
}

TipoDSpecial *FIND_TIPO_DSPECIAL(const char *name) {
    for (TipoDSpecial *t = ListaTiposDSpecial; t; t = t->next)
        if (strcmp(t->name, name) == 0) return t;
    return nullptr;
}

// Unlike CreaDisparo there is no null check: tipo's sound is played, so tipo must be a real kind.
// Sounds alternate between offsets 8 and 9.
void CreaDSpecial(int16_t x, int16_t y, TipoDSpecial *tipo, uint8_t numero, uint8_t lado) {
    if (Player *p = PlayerNumero(numero)) p->SLanzados++;
    DSpecial *d = static_cast<DSpecial *>(emalloc(sizeof(DSpecial)));
    d->x = x;
    d->y = y;
    d->ContadorAnim = 0;
    d->Frame = 0;
    d->ContadorTramo = 0;
    d->Tramo = 0;
    d->Lado = lado;
    d->Tipo = tipo;
    d->NumPlayer = numero;
    list_insert(&ListaDSpecial, d);
    PlaySonido(tipo->Sound, uint8_t(INIT_CHANEL + CanalDSpecial));
    CanalDSpecial = CanalDSpecial == 9 ? 8 : 9;
}

// With an explosion kind, only the first enemy in the box is damaged, an explosion is placed, and
// 1 is returned so the caller removes the shot. Without one, every enemy in the box is damaged and
// 0 is returned, so the shot flies on. SAcertados grows by one per enemy hit.
int16_t CalculaColisionDSpecial(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                TipoDSpecial *tipo, uint8_t numero) {
    const Block *s0 = tipo->Spr[0];
    Enemigo *sig;
    for (Enemigo *e = ListaEnemigos; e; e = sig) {
        sig = e->next;
        const Block *e0 = e->Tipo->SprNormal[0];
        if (!CalculaColision(x1, y1, x2, y2, e->x, e->y, int16_t(e->x + AnchoBloque(e0)),
                             int16_t(e->y + AltoBloque(e0))))
            continue;
        if (Player *p = PlayerNumero(numero)) p->SAcertados++;
        if (tipo->TipoExplosion) {
            int16_t px = x1, py = y1;
            if (tipo->Direccion == DSP_RIGHT) px = int16_t(x1 + AnchoBloque(s0));
            if (tipo->Direccion == DSP_DOWN) py = int16_t(y1 + AltoBloque(s0));
            CreaCosaCentrada(px, py, tipo->TipoExplosion);
            QuitaVidaEnemigo(e, daño, numero);
            return 1;
        }
        QuitaVidaEnemigo(e, daño, numero);
    }
    return 0;
}

// Picks the enemy with the smallest distance counted as x difference plus y difference between top
// left corners. Only distances under 1000 count, and on ties the first in the list wins. Each axis
// then moves paso pixels toward it, so from x 10 toward 30 with paso 4 it goes to 14.
void BuscaEnemigoCercano(int16_t *x, int16_t *y, int16_t paso) {
    Enemigo *objetivo = nullptr;
    int32_t mejor = 1000;
    for (Enemigo *e = ListaEnemigos; e; e = e->next) {
        int32_t d = abs(int32_t(e->x) - *x) + abs(int32_t(e->y) - *y);
        if (d < mejor) {
            mejor = d;
            objetivo = e;
        }
    }
    // With no target in reach, x stays and y creeps one pixel per frame toward the middle of the
    // screen.
    if (!objetivo) {
        int16_t medio = int16_t(YMAX / 2);
        if (*y < medio)
            (*y)++;
        else if (*y > medio)
            (*y)--;
        return;
    }
    if (objetivo->x > *x) *x = int16_t(*x + paso);
    if (objetivo->x < *x) *x = int16_t(*x - paso);
    if (objetivo->y > *y) *y = int16_t(*y + paso);
    if (objetivo->y < *y) *y = int16_t(*y - paso);
}

// Draws and moves a beam; 1 when it was deleted.
static int16_t GestionaRayoDSpecial(DSpecial *d) {
    TipoDSpecial *t = d->Tipo;
    const Block *s0 = t->Spr[0];
    int16_t h = AltoBloque(s0), w = AnchoBloque(s0);
    int16_t v = int16_t(t->Velocidad);
    // An UP beam draws its tiles from the head to the top edge plus one at 0, is removed the frame
    // after its head reaches 0, and otherwise moves before testing. The hit result is ignored, so
    // a beam is never removed by a hit.
    if (t->Direccion == DSP_UP) {
        if (h > 0)
            for (int16_t r = d->y; r > 0; r = int16_t(r - h)) PutSprite(d->x, r, s0);
        PutSprite(d->x, 0, s0);
        if (d->y <= 0) {
            list_delete(&ListaDSpecial, d);
            return 1;
        }
        d->y = int16_t(d->y - v);
        CalculaColisionDSpecial(d->x, 0, int16_t(d->x + w), d->y, int16_t(t->Daño), t,
                                d->NumPlayer);
    } else if (t->Direccion == DSP_DOWN) {
        if (h > 0)
            for (int16_t r = d->y; r < YMAX; r = int16_t(r + h)) PutSprite(d->x, r, s0);
        if (d->y >= YMAX) {
            list_delete(&ListaDSpecial, d);
            return 1;
        }
        d->y = int16_t(d->y + v);
        CalculaColisionDSpecial(d->x, d->y, int16_t(d->x + w), YMAX, int16_t(t->Daño), t,
                                d->NumPlayer);
    }
    // Beams with any other direction neither draw nor move here.
    return 0;
}

static void ExplotaBomba(DSpecial *d) {
    TipoDSpecial *t = d->Tipo;
    // The whole screen is the collision box. A kind with an explosion damages only the first enemy
    // in the list; one without damages every enemy.
    CalculaColisionDSpecial(0, 0, XMAX, YMAX, int16_t(t->Daño), t, d->NumPlayer);
    TEMBLOR_PANTALLA = 1;
    // If "EXPLOSION_GRANDE" is not among the thing kinds, CreaCosa gets null and the ten
    // explosions are skipped.
    TipoCosa *grande = FIND_TIPO_COSA("EXPLOSION_GRANDE");
    for (int i = 0; i < 10; i++) {
        int16_t ex = int16_t(rand() % XMAX);
        int16_t ey = int16_t(rand() % YMAX);
        CreaCosa(ex, ey, grande);
    }
    list_delete(&ListaDSpecial, d);
}

// Moves a sprite shot by its rule; 1 when it was deleted.
static int16_t MueveDSpecial(DSpecial *d, int16_t w, int16_t h) {
    TipoDSpecial *t = d->Tipo;
    int16_t v = int16_t(t->Velocidad);
    bool borra = false;
    // fuera is the sideways step: +v toward larger x for Lado 2, -v otherwise.
    int16_t fuera = d->Lado == 2 ? v : int16_t(-v);
    switch (t->Direccion) {
    case DSP_UP:
        if (d->y + h > 0)
            d->y = int16_t(d->y - v);
        else
            borra = true;
        break;
    case DSP_RIGHT:
        if (d->x < XMAX)
            d->x = int16_t(d->x + v);
        else
            borra = true;
        break;
    case DSP_DOWN:
        if (d->y < YMAX)
            d->y = int16_t(d->y + v);
        else
            borra = true;
        break;
    case DSP_LEFT:
        if (d->x + w > 0)
            d->x = int16_t(d->x - v);
        else
            borra = true;
        break;
    case DSP_LATERAL_UP:
        // LATERAL_UP goes 5 frames down and out, 5 frames up and out, then straight up until it
        // leaves the top. With v 4 and Lado 2 from (100, 100), it reaches (120, 120), then (140,
        // 100), then climbs.
        if (d->Tramo == 2) {
            if (d->y + h > 0)
                d->y = int16_t(d->y - v);
            else
                borra = true;
            break;
        }
        d->y = int16_t(d->Tramo == 0 ? d->y + v : d->y - v);
        d->x = int16_t(d->x + fuera);
        if (++d->ContadorTramo == 5) {
            d->ContadorTramo = 0;
            d->Tramo++;
        }
        break;
    case DSP_LATERAL:
        if (d->Lado == 2) {
            if (d->x < XMAX)
                d->x = int16_t(d->x + v);
            else
                borra = true;
        } else if (d->x + w > 0) {
            d->x = int16_t(d->x - v);
        } else {
            borra = true;
        }
        break;
    // A homing shot never leaves by an edge; only a hit in GestionDSpecial removes it.
    case DSP_TELEDIRIGIDO:
        BuscaEnemigoCercano(&d->x, &d->y, v);
        break;
    }
    // The shot is freed here, so the caller must not touch d after a return of 1.
    if (borra) list_delete(&ListaDSpecial, d);
    return borra ? 1 : 0;
}

void GestionDSpecial() {
    DSpecial *sig;
    // The next link is saved first because a shot may be deleted in the bomb, hit or move steps.
    // Width and height come from the current frame's sprite.
    for (DSpecial *d = ListaDSpecial; d; d = sig) {
        sig = d->next;
        TipoDSpecial *t = d->Tipo;
        const Block *spr = t->Spr[d->Frame];
        int16_t w = AnchoBloque(spr), h = AltoBloque(spr);
        bool visible = d->x + w > 0 && d->x < XMAX && d->y + h > 0 && d->y < YMAX;
        if (t->NumSpr == 0) {
            // A beam wholly off the screen waits there until the stage ends.
            if (visible) GestionaRayoDSpecial(d);
            continue;
        }
        if (visible) PutSprite(d->x, d->y, spr);
        // A falling bomb takes no hits and rises by its speed each frame until its animation
        // reaches the last frame. With 4 sprites and TimeRetardo 2, that frame arrives after 9
        // calls and the bomb explodes on the 10th.
        if (t->Direccion == DSP_CAIDA_LIBRE) {
            if (d->Frame == t->NumSpr - 1) {
                ExplotaBomba(d);
                continue;
            }
            d->y = int16_t(d->y - t->Velocidad);
        } else {
            // A hit removes the shot before it moves or animates.
            if (CalculaColisionDSpecial(d->x, d->y, int16_t(d->x + w), int16_t(d->y + h),
                                        int16_t(t->Daño), t, d->NumPlayer)) {
                list_delete(&ListaDSpecial, d);
                continue;
            }
            if (MueveDSpecial(d, w, h)) continue;
        }
        // Same counting as the bomb fuse: one frame step every TimeRetardo + 1 frames, wrapping to
        // 0 after the last.
        if (d->ContadorAnim == t->TimeRetardo) {
            d->ContadorAnim = 0;
            d->Frame = int16_t(d->Frame >= t->NumSpr - 1 ? 0 : d->Frame + 1);
        } else {
            d->ContadorAnim++;
        }
    }
}
