// What a mothership part does each frame: movement, drawing, animation, firing,
// hits and their consequences, wrecks, break-offs, defeat and the energy bar.
#include <algorithm>
#include <cstdlib>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/movement.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"

namespace {

bool EsPrincipal(const NodoNodriza *n) {
    return n->Padre && !n->Padre->Padre;
}

Player *PlayerNumero(uint8_t numero) {
    if (numero == 1) return &Player1;
    if (numero == 2) return &Player2;
    return nullptr;
}

// Deletes the node with its subtree and takes it out of its parent's queue.
void BorraNodo(NodoNodriza *n) {
    NodoNodriza *padre = n->Padre;
    BorraArbol(&n);
    Borra_Tipo_Nodriza(n->Tipo);
    queue_delete(&padre->PrimerHijo, &padre->UltimoHijo, n);
}

// The node's explosions scattered over its box, at (x, y).
void DispersaExplosiones(int16_t x, int16_t y, NodoNodriza *n) {
    TipoNodriza *t = n->Tipo;
    if (!t || !t->TipoExplosion) return;
    const Block *s0 = t->SprNormal[0];
    int16_t w = AnchoBloque(s0), h = AltoBloque(s0);
    TipoCosa *e = t->TipoExplosion;
    const Block *m = e->Spr[e->NumSpr / 2];
    int16_t ew = AnchoBloque(m), eh = AltoBloque(m);
    for (int32_t i = 0; i < t->NumExplosiones; i++) {
        int r1 = rand();
        int r2 = rand();
        int16_t ex = int16_t(x + (w >> 1) - (ew >> 1) + (w > 0 ? r1 % w : 0) - (w >> 1));
        int16_t ey = int16_t(y + (h >> 1) - (eh >> 1) + (h > 0 ? r2 % h : 0) - (h >> 1));
        CreaCosa(ex, ey, e);
    }
}

// A hit of d points on n by player o: the main body loses what n's life
// absorbed, points for every hit, explosions when n's life runs out.
void DanaNodriza(NodoNodriza *n, int16_t d, uint8_t o) {
    n->Vida = int16_t(n->Vida - d);
    NodoNodriza *m = PrincipalNodriza(n);
    int16_t absorbido = n->Vida < 0 ? int16_t(d + n->Vida) : d;
    m->Vida = int16_t(m->Vida - absorbido);
    AumentaPuntuacion(o, int16_t(n->Tipo->Puntuacion));
    if (n->Vida <= 0) DispersaExplosiones(n->x, n->y, n);
}

// A stage whose table gives a negative mothership Y flies over no ground
// (space): its motherships cast no shadow.
bool HaySuelo() {
    return YNod >= 0;
}

// A sub-part destroyed by hits leaves a "+1" token where it stood, so that a
// player whose gun lost levels wins them back.
void ParteDestruida(const NodoNodriza *n) {
    if (TipoItem *mas = FIND_TIPO_ITEM("+1")) {
        const Block *s = n->Tipo->SprNormal[0], *i = mas->Spr[0];
        CreaItem(int16_t(n->x + (AnchoBloque(s) >> 1) - (AnchoBloque(i) >> 1)),
                 int16_t(n->y + (AltoBloque(s) >> 1) - (AltoBloque(i) >> 1)), mas);
    }
}

// A sub-part that breaks off (it leaves no wreck) changes the fight: the main
// body, with a gun fewer beside it, fires an eighth faster.
void ParteRota(NodoNodriza *n) {
    NodoNodriza *m = PrincipalNodriza(n);
    TipoNodriza *mt = m->Tipo;
    mt->RetardoDisparo -= mt->RetardoDisparo / 8;
    // The count towards the next shot must meet the shorter delay.
    if (m->RetardoDisparo > mt->RetardoDisparo) m->RetardoDisparo = int16_t(mt->RetardoDisparo);
}

// An explosion whose middle sprite is centred on the point.
void ExplosionCentrada(int16_t cx, int16_t cy, TipoCosa *e) {
    if (!e) return;
    const Block *m = e->Spr[e->NumSpr / 2];
    CreaCosa(int16_t(cx - (AnchoBloque(m) >> 1)), int16_t(cy - (AltoBloque(m) >> 1)), e);
}

} // namespace

int16_t CalculaColisionDisparosNodriza(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                       NodoNodriza *nodo) {
    int16_t tocado = 0;
    Disparo *sig;
    for (Disparo *s = ListaDisparos; s; s = sig) {
        sig = s->next;
        TipoDisparo *t = s->Tipo;
        const Block *s0 = t->Spr[0];
        int16_t sw = AnchoBloque(s0), sh = AltoBloque(s0);
        int16_t bx1 = s->x, by1 = s->y, bx2 = int16_t(s->x + sw), by2 = int16_t(s->y + sh);
        bool rayo = t->NumSpr == 0;
        if (rayo) {
            if (t->Direccion == DIR_UP) {
                by1 = 0;
                by2 = s->y;
            } else if (t->Direccion == DIR_DOWN) {
                by2 = YMAX;
            } else {
                continue;
            }
        }
        if (!CalculaColision(x1, y1, x2, y2, bx1, by1, bx2, by2)) continue;
        tocado = 1;
        if (Player *p = PlayerNumero(s->NumPlayer)) p->Acertados++;
        if (TipoCosa *e = t->TipoExplosion) {
            const Block *m = e->Spr[e->NumSpr / 2];
            int16_t ex = int16_t(s->x + (sw >> 1) - (AnchoBloque(m) >> 1));
            int16_t ey = rayo ? int16_t(y2 - (AltoBloque(m) >> 1))
                              : int16_t(s->y + (sh >> 1) - (AltoBloque(m) >> 1));
            CreaCosa(ex, ey, e);
        }
        DanaNodriza(nodo, int16_t(t->Daño), s->NumPlayer);
        // A beam goes on and hits again next frame.
        if (!rayo) list_delete(&ListaDisparos, s);
    }
    return tocado;
}

int16_t CalculaColisionDSpecialNodriza(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                       NodoNodriza *nodo) {
    for (DSpecial *d = ListaDSpecial; d; d = d->next) {
        TipoDSpecial *t = d->Tipo;
        const Block *s0 = t->Spr[0];
        int16_t sw = AnchoBloque(s0), sh = AltoBloque(s0);
        if (!CalculaColision(x1, y1, x2, y2, d->x, d->y, int16_t(d->x + sw), int16_t(d->y + sh)))
            continue;
        if (Player *p = PlayerNumero(d->NumPlayer)) p->SAcertados++;
        ExplosionCentrada(int16_t(d->x + (sw >> 1)), int16_t(d->y + (sh >> 1)), t->TipoExplosion);
        DanaNodriza(nodo, int16_t(t->Daño), d->NumPlayer);
        list_delete(&ListaDSpecial, d);
        return 1;
    }
    return 0;
}

int16_t CalculaColisionNodrizaWithPlayer(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                         NodoNodriza *nodo, Player *player) {
    // A player out of the game has its ship parked off screen: nothing touches it.
    if (player->Vidas == 0) return 0;
    const Block *b =
        player->Frame >= 0 && player->Frame < NUM_SPR_PLAYER ? player->Spr[player->Frame] : nullptr;
    int16_t pw = AnchoBloque(b), ph = AltoBloque(b);
    if (!CalculaColision(x1, y1, x2, y2, player->x, player->y, int16_t(player->x + pw),
                         int16_t(player->y + ph)))
        return 0;
    int16_t ex, ey;
    PuntoAleatorio(player->x, player->y, pw, ph, &ex, &ey);
    CreaCosa(ex, ey, FIND_TIPO_COSA("EXPLOSION_PEQUE"));
    DanaNodriza(nodo, 10, player == &Player1 ? 1 : 2);
    QuitaEnergiaPlayer(player, 10);
    return 1;
}

void CreaExplosionesMuerteNodriza(int16_t x, int16_t y, NodoNodriza *nodo) {
    DispersaExplosiones(x, y, nodo);
    for (NodoNodriza *c = nodo->PrimerHijo; c; c = c->next)
        CreaExplosionesMuerteNodriza(c->x, c->y, c);
}

void PintaVidaNodriza(int16_t vida, int32_t vida_llena) {
    const Block *icono = StructMenus.VidaNodriza;
    if (vida <= 0 || !icono) return;
    const int n = vida / 100 + 1;
    const int x0 = XMAX / 2 - (MODO == MODO_320x200 ? 50 : 100);
    const int w = AnchoBloque(icono);
    // Icons stand the icon's width + 5 apart whenever the full bar ends inside
    // the screen (in 320x200, short of player 2's score at column 200); only a
    // body whose full bar would pass that limit has its icons drawn closer, so
    // the full bar reaches the limit and every lost hundred shortens it.
    const int fin = MODO == MODO_320x200 ? 196 : XMAX;
    const int llenos = int(std::max<int32_t>(vida_llena, vida) / 100 + 1);
    const int hueco = fin - x0 - w;
    const bool apretado = llenos > 1 && int64_t(llenos - 1) * (w + 5) > hueco;
    for (int i = 0; i < n; i++)
        PutSprite(int16_t(x0 + (apretado ? i * std::max(hueco, 0) / (llenos - 1) : i * (w + 5))), 1,
                  icono);
}

int16_t PintaNodriza(NodoNodriza *nodo) {
    TipoNodriza *t = nodo->Tipo;
    const bool principal = EsPrincipal(nodo);
    const Block *s0 = t->SprNormal[0];
    const int16_t w = AnchoBloque(s0), h = AltoBloque(s0);

    if (nodo->Vida > 0 && nodo->Movimiento) {
        int16_t *px = principal ? &nodo->x : &nodo->OffsetX;
        int16_t *py = principal ? &nodo->y : &nodo->OffsetY;
        // The kind's Velocidad is this node's own speed variable (homing speeds it up).
        int16_t velocidad = int16_t(t->Velocidad);
        // A main body turns a step short of the edges, so that a turn never
        // leaves part of it off screen (a step that ends at an edge would
        // otherwise leave it a step beyond, for as long as the next step lasts).
        int16_t margen = principal ? int16_t(std::abs(velocidad)) : int16_t(0);
        int16_t r =
            GestionaMovimiento(px, py, &nodo->Movimiento, &nodo->Paso, &nodo->Espera, &velocidad,
                               margen, margen, w, h, principal ? 0 : nodo->Padre->x);
        t->Velocidad = velocidad;
        if (r) {
            BorraNodo(nodo);
            return 1;
        }
    }
    if (!principal) {
        nodo->x = int16_t(nodo->Padre->x + nodo->OffsetX);
        nodo->y = int16_t(nodo->Padre->y + nodo->OffsetY);
    }

    if (nodo->Vida <= 0) {
        const Block *muerto = t->SprMuerto[0];
        if (principal || !muerto) {
            // Defeat; or a part that starts without life and has no wreck breaks off.
            if (principal) CreaExplosionesMuerteNodriza(nodo->x, nodo->y, nodo);
            BorraNodo(nodo);
            return 1;
        }
        int16_t dw = AnchoBloque(muerto), dh = AltoBloque(muerto);
        if (HaySuelo()) PutSombraPeque(int16_t(nodo->x + dw), int16_t(nodo->y + dh), muerto);
        PutSprite(nodo->x, nodo->y, muerto);
        if (nodo->Frame == 2) {
            nodo->Frame = 0;
            CreaCosa(int16_t(nodo->x + dw / 2), int16_t(nodo->y + dh / 2), FIND_TIPO_COSA("HUMO"));
        } else {
            nodo->Frame++;
        }
        return 0;
    }

    if (principal) PintaVidaNodriza(nodo->Vida, t->Vida);
    if (nodo->Frame < 0 || nodo->Frame >= t->NumSprNormal) nodo->Frame = 0;
    const Block *spr = t->SprNormal[nodo->Frame];
    const int16_t cw = AnchoBloque(spr), ch = AltoBloque(spr);
    if (HaySuelo()) PutSombraPeque(int16_t(nodo->x + cw), int16_t(nodo->y + ch), spr);
    PutSprite(nodo->x, nodo->y, spr);

    if (nodo->RetardoAnim == 3) {
        nodo->RetardoAnim = 0;
        nodo->Frame = int16_t(nodo->Frame >= t->NumSprNormal - 1 ? 0 : nodo->Frame + 1);
    } else {
        nodo->RetardoAnim++;
    }

    if (t->TipoDisparo) {
        if (nodo->RetardoDisparo == t->RetardoDisparo) {
            nodo->RetardoDisparo = 0;
            CreaDisparoEnemigo(int16_t(nodo->x + (cw >> 1)), int16_t(nodo->y + ch), t->TipoDisparo,
                               PlayerMasCercano(nodo->x, nodo->y));
        } else {
            nodo->RetardoDisparo++;
        }
    }

    if (t->Colision) {
        int16_t x1 = nodo->x, y1 = nodo->y, x2 = int16_t(nodo->x + w), y2 = int16_t(nodo->y + h);
        bool tocado = CalculaColisionDisparosNodriza(x1, y1, x2, y2, nodo) ||
                      CalculaColisionDSpecialNodriza(x1, y1, x2, y2, nodo) ||
                      CalculaColisionNodrizaWithPlayer(x1, y1, x2, y2, nodo, &Player1) ||
                      CalculaColisionNodrizaWithPlayer(x1, y1, x2, y2, nodo, &Player2);
        if (tocado && nodo->Vida <= 0) {
            nodo->Frame = 0;
            if (principal) {
                CreaExplosionesMuerteNodriza(nodo->x, nodo->y, nodo);
                BorraNodo(nodo);
                return 1;
            }
            ParteDestruida(nodo);
            if (!t->SprMuerto[0]) {
                ParteRota(nodo);
                BorraNodo(nodo); // breaks off; its descendants vanish without explosions
                return 1;
            }
        }
    }
    return 0;
}
