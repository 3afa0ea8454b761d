/*
 * Keeps the shot kinds read from a script and two live shot lists, the players' and the enemies',
 * each walked once per frame by its own Gestion function. A kind with sprites flies as one sprite,
 * moved by its direction and its shot's variant. A kind with no sprites is a beam: a column of
 * tiles from its head to a screen edge that hurts whatever stands in that column on every frame it
 * lives. Player shots test the enemy list and credit the firing player; enemy shots test both
 * ships, and aimed ones step toward a point fixed when they were fired. Hits leave explosion
 * things from cosas.cpp, and LiberaTiposDisparo frees the kinds together with both live lists,
 * whose shots point at those kinds.
 */
#include "game/disparos.h"

#include <cstdlib>
#include <cstring>

#include "game/cosas.h"
#include "game/enemigos.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/list.h"
#include "runtime/memoria.h"
#include "runtime/sound.h"

TipoDisparo *ListaTiposDisparo = nullptr;
Disparo *ListaDisparos = nullptr;
Disparo *ListaDisparosEnemigos = nullptr;
uint8_t CanalDisparoEnemigo = 1;

// Returns the word's position in the list plus one, which matches the DIR_ codes: "DOWN" gives 3,
// DIR_DOWN. A word not in the list gives 0, which the loader treats as an error.
int16_t FindDireccionDisparo(const char *word) {
    static const char *const NOMBRES[] = {"UP", "RIGHT", "DOWN", "LEFT", "DIRIGIDO", "CIRCULAR"};
    for (int16_t i = 0; i < 6; ++i)
        if (strcmp(word, NOMBRES[i]) == 0) return static_cast<int16_t>(i + 1);
    return 0;
}

void LeeTiposDisparo(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        auto *t = static_cast<TipoDisparo *>(emalloc(sizeof(TipoDisparo)));
        memset(static_cast<void *>(t), 0, sizeof *t);
        // On the list from the start, so a record left half read is freed with the rest.
        list_insert(&ListaTiposDisparo, t);
        LeeNombreRegistro(&lector, t->name);
        t->NumDisparos = LeeClaveEntero(&lector, "NumDisparos");
        t->TimeRetardo = LeeClaveEntero(&lector, "TimeRetardo");
        char word[LONG_PALABRA];
        LeeClavePalabra(&lector, "Direccion", word, sizeof word);
        t->Direccion = FindDireccionDisparo(word);
        if (t->Direccion == 0)
            ErrorScriptTexto(&lector, "Error al asignar direccion a un disparo.", word);
        // Unlike the thing kinds, every shot speed goes through MitadModo13, whatever the mode.
        t->Velocidad = MitadModo13(LeeClaveEntero(&lector, "Velocidad"));
        t->Daño = LeeClaveEntero(&lector, "Da\xA4o");
        // A shot kind must name an existing thing kind for its explosion; a null result stops the
        // load and shows the word read.
        t->TipoExplosion = LeeClaveCosa(&lector, "TipoExplosion", word, sizeof word);
        if (!t->TipoExplosion)
            ErrorScriptTexto(&lector, "Error al asignar Explosion a un disparo.", word);
        LeeSprites(&lector, "NumSpr", &t->NumSpr, t->Spr, MAX_SPR_TIPO, true);
        // Color and Ancho are read only for beams. Sprite kinds keep the zero from the memset.
        if (t->NumSpr == 0) {
            t->Color = LeeClaveEntero(&lector, "Color");
            t->Ancho = LeeClaveEntero(&lector, "Ancho");
        }
        t->Transparente = LeeClaveFlag(&lector, "Transparente");
        t->Sound = LeeSonido(&lector);
    }
    CierraScript(&lector);
}

void LiberaTiposDisparo() {
    while (ListaTiposDisparo) {
        TipoDisparo *t = ListaTiposDisparo;
        LiberaSprites(t->NumSpr, t->Spr);
        FreeSonido(t->Sound);
        list_delete(&ListaTiposDisparo, t);
    }
    while (ListaDisparos) list_delete(&ListaDisparos, ListaDisparos);
    while (ListaDisparosEnemigos) list_delete(&ListaDisparosEnemigos, ListaDisparosEnemigos);
}

TipoDisparo *FIND_TIPO_DISPARO(const char *name) {
    for (TipoDisparo *t = ListaTiposDisparo; t; t = t->next)
        if (strcmp(t->name, name) == 0) return t;
    return nullptr;
}

// ---- Creation ----------------------------------------------------------------

namespace {

// Zeroing the whole shot makes ContadorAnim, Frame, the target point and NumPlayer start at 0
// unless the caller sets them afterwards.
Disparo *nuevo_disparo(Disparo **lista, int16_t x, int16_t y, TipoDisparo *tipo, uint8_t variante) {
    auto *d = static_cast<Disparo *>(emalloc(sizeof(Disparo)));
    memset(static_cast<void *>(d), 0, sizeof *d);
    d->x = x;
    d->y = y;
    d->Variante = variante;
    d->Tipo = tipo;
    list_insert(lista, d);
    return d;
}

// Current sprite of a shot; beams and broken frames fall back to the first.
const Block *sprite_actual(const Disparo *d) {
    const TipoDisparo *t = d->Tipo;
    if (d->Frame > 0 && d->Frame < t->NumSpr && d->Frame < MAX_SPR_TIPO) return t->Spr[d->Frame];
    return t->Spr[0];
}

void anima(Disparo *d) {
    const TipoDisparo *t = d->Tipo;
    // A shot's frame changes once every TimeRetardo + 1 calls and wraps after the last. With
    // TimeRetardo 2 and three sprites, calls 3, 6 and 9 give frames 1, 2, 0. A beam keeps frame 0
    // while its counter still cycles.
    if (d->ContadorAnim == t->TimeRetardo) {
        d->ContadorAnim = 0;
        if (t->NumSpr > 0)
            d->Frame = static_cast<int16_t>(d->Frame >= t->NumSpr - 1 ? 0 : d->Frame + 1);
    } else {
        d->ContadorAnim = static_cast<int16_t>(d->ContadorAnim + 1);
    }
}

void dibuja(const Disparo *d) {
    const Block *s = sprite_actual(d);
    if (!s) return;
    if (d->Tipo->Transparente)
        PutTrans(d->x, d->y, s);
    else
        PutSprite(d->x, d->y, s);
}

// A beam's column of tiles: from y up to the top edge, or down to the bottom.
void dibuja_rayo(const Disparo *d) {
    // Beams draw with PutSprite even when their kind is marked transparent.
    const Block *s = d->Tipo->Spr[0];
    if (!s) return;
    int16_t h = AltoBloque(s);
    // A tile height of 0 or less would never advance the loop, so nothing is drawn.
    if (h <= 0) return;
    if (d->Tipo->Direccion == DIR_UP) {
        int16_t fila = d->y;
        // Tiles go from the head upward. With y 50 and height 16 they land at 50, 34, 18 and 2,
        // and the extra tile at 0 closes the gap left at the top edge.
        while (fila > 0) {
            PutSprite(d->x, fila, s);
            fila = static_cast<int16_t>(fila - h);
        }
        PutSprite(d->x, 0, s);
    } else {
        // Tiles go downward from the head while their top is still above YMAX.
        for (int fila = d->y; fila < YMAX; fila += h)
            PutSprite(d->x, static_cast<int16_t>(fila), s);
    }
}

// Numbers other than 1 and 2 give null, and hits made by such shots are credited to no one.
Player *player_de(uint8_t numero) {
    if (numero == 1) return &Player1;
    if (numero == 2) return &Player2;
    return nullptr;
}

} // namespace

void CreaDisparo(int16_t x, int16_t y, TipoDisparo *tipo, uint8_t variante, uint8_t numero) {
    if (!tipo) return;
    Disparo *d = nuevo_disparo(&ListaDisparos, x, y, tipo, variante);
    d->NumPlayer = numero;
    // Player shots always use the first voice, so a new shot's sound can cut off the last one.
    PlaySonido(tipo->Sound, INIT_CHANEL);
}

void CreaDisparoEnemigo(int16_t x, int16_t y, TipoDisparo *tipo, Player *player) {
    if (!tipo || !player) return;
    // Aiming uses the centre of the ship's current sprite; a frame outside the sprite table falls
    // back to sprite 0.
    const Block *b =
        player->Spr[player->Frame >= 0 && player->Frame < NUM_SPR_PLAYER ? player->Frame : 0];
    int16_t cx = static_cast<int16_t>(player->x + AnchoBloque(b) / 2);
    int16_t cy = static_cast<int16_t>(player->y + AltoBloque(b) / 2);
    // The step vector runs from the ship's centre to the muzzle. A zero on either axis is forced
    // to 1, so the walk below changes both coordinates on every step.
    int16_t dx = static_cast<int16_t>(x - cx);
    int16_t dy = static_cast<int16_t>(y - cy);
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;
    // The fixed target: beyond the ship on the line from the muzzle, far enough
    // off the screen that a shot of this kind standing on it is wholly outside,
    // so the shot leaves and is removed (at the left or top edge a target on the
    // border would keep the shot hovering there).
    // Bounded: 16-bit wrap-around always leaves the screen within 65536 steps.
    int16_t ancho = 0, alto = 0;
    // Finds the largest width and height among the kind's sprites, at least Spr[0] for a beam. A
    // target must lie that far past the left or top edge to count as outside.
    for (int32_t i = 0; i < (tipo->NumSpr > 0 ? tipo->NumSpr : 1) && i < MAX_SPR_TIPO; ++i) {
        if (AnchoBloque(tipo->Spr[i]) > ancho) ancho = AnchoBloque(tipo->Spr[i]);
        if (AltoBloque(tipo->Spr[i]) > alto) alto = AltoBloque(tipo->Spr[i]);
    }
    int16_t tx = cx, ty = cy;
    // Walks from the ship's centre away from the muzzle and stops at the first point outside the
    // screen on both axes at once.
    for (int32_t paso = 0; paso < 65536; ++paso) {
        bool dentro_x = -ancho < tx && tx < XMAX;
        bool dentro_y = -alto < ty && ty < YMAX;
        if (!dentro_x && !dentro_y) break;
        tx = static_cast<int16_t>(tx - dx);
        ty = static_cast<int16_t>(ty - dy);
    }
    // w2 is half the width of the first sprite. With width 8 (w2 4), two bullets start at x - 12
    // and x + 4, and three at x - 16, x - 4 and x + 8, each group spread evenly around x.
    int16_t w2 = static_cast<int16_t>(AnchoBloque(tipo->Spr[0]) / 2);
    auto crea = [&](int xs, uint8_t variante) {
        Disparo *d =
            nuevo_disparo(&ListaDisparosEnemigos, static_cast<int16_t>(xs), y, tipo, variante);
        d->ObjetivoX = tx;
        d->ObjetivoY = ty;
    };
    // Every bullet of one firing gets the same target. The variants 1 and 2 given to the outer
    // bullets of a triple only steer DOWN kinds.
    if (tipo->NumDisparos == 2) {
        crea(x - 3 * w2, 0);
        crea(x + w2, 0);
    } else if (tipo->NumDisparos == 3) {
        crea(x - 4 * w2, 1);
        crea(x - w2, 0);
        crea(x + 2 * w2, 2);
    } else {
        crea(x, 0);
    }
    // Enemy shot sounds rotate over offsets 1, 2 and 3, then start again at 1.
    PlaySonido(tipo->Sound, INIT_CHANEL + CanalDisparoEnemigo);
    CanalDisparoEnemigo = static_cast<uint8_t>(CanalDisparoEnemigo + 1);
    if (CanalDisparoEnemigo == 4) CanalDisparoEnemigo = 1;
}

// ---- Collisions --------------------------------------------------------------

int16_t CalculaColisionDisparosPlayer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                      TipoDisparo *tipo, uint8_t numero) {
    // Each enemy is tested with the box of its first normal sprite. A sprite shot damages only the
    // first enemy it meets and returns 1 so the caller removes it. A beam damages every enemy in
    // its box and returns 0, so it stays and hits again on later frames.
    Player *p = player_de(numero);
    const Block *s0 = tipo->Spr[0];
    Enemigo *e = ListaEnemigos;
    while (e) {
        // The next link is read before any damage is dealt, so the walk does not need e once
        // QuitaVidaEnemigo has run.
        Enemigo *sig = e->next;
        const Block *e0 = e->Tipo->SprNormal[0];
        int16_t ew = AnchoBloque(e0), eh = AltoBloque(e0);
        if (!CalculaColision(x1, y1, x2, y2, e->x, e->y, static_cast<int16_t>(e->x + ew),
                             static_cast<int16_t>(e->y + eh))) {
            e = sig;
            continue;
        }
        // Counted once for each enemy hit, so one beam can add several hits per frame.
        if (p) p->Acertados = static_cast<int16_t>(p->Acertados + 1);
        int16_t px = x1, py = y1;
        // Beams explode at the enemy's bottom centre. Sprite shots explode at their own top left
        // corner, moved to the right edge for RIGHT kinds or to the bottom edge for DOWN kinds.
        if (tipo->NumSpr == 0) {
            px = static_cast<int16_t>(e->x + ew / 2);
            py = static_cast<int16_t>(e->y + eh);
        } else if (tipo->Direccion == DIR_RIGHT) {
            px = static_cast<int16_t>(x1 + AnchoBloque(s0));
        } else if (tipo->Direccion == DIR_DOWN) {
            py = static_cast<int16_t>(y1 + AltoBloque(s0));
        }
        CreaCosaCentrada(px, py, tipo->TipoExplosion);
        QuitaVidaEnemigo(e, daño, numero);
        if (tipo->NumSpr != 0) return 1;
        e = sig;
    }
    return 0;
}

int16_t CalculaColisionDisparosEnemigo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                       Disparo *disparo, Player *player) {
    // A player with no lives is skipped before any test.
    if (player->Vidas == 0) return 0; // out of the game: its parked ship is not there
    const Block *b0 = player->Spr[0];
    int16_t px = player->x, py = player->y;
    // The ship's box is the first sprite's box with 10 pixels taken off each side. A 32 by 32 ship
    // at (100, 100) can be hit only inside 110 to 122 on both axes.
    if (!CalculaColision(x1, y1, x2, y2, static_cast<int16_t>(px + 10),
                         static_cast<int16_t>(py + 10),
                         static_cast<int16_t>(px + AnchoBloque(b0) - 10),
                         static_cast<int16_t>(py + AltoBloque(b0) - 10)))
        return 0;
    // The explosion is centred on the shot's top left corner, and the caller removes the shot.
    CreaCosaCentrada(x1, y1, disparo->Tipo->TipoExplosion);
    QuitaEnergiaPlayer(player, daño);
    return 1;
}

// Moves the point pasos pixels along its main axis toward (tx, ty) using an integer line
// algorithm. The error term starts fresh on every call from the current position. From (0, 0)
// toward (10, 4) with 3 steps, e goes -2, 6, -6, 2 and the point ends at (3, 1).
void CalculaDisparoDirigido(int16_t *x, int16_t *y, int16_t tx, int16_t ty, int16_t pasos) {
    int16_t cx = *x, cy = *y;
    int16_t adx = static_cast<int16_t>(abs(tx - cx));
    int16_t ady = static_cast<int16_t>(abs(ty - cy));
    // When a coordinate already equals the target's, its sign is +1, so steps do not stop at the
    // target and carry on past it.
    int16_t sx = cx > tx ? -1 : 1;
    int16_t sy = cy > ty ? -1 : 1;
    int16_t e;
    if (adx >= ady) {
        e = static_cast<int16_t>(2 * ady - adx);
        for (int16_t i = 0; i < pasos; ++i) {
            if (e < 0) {
                e = static_cast<int16_t>(e + 2 * ady);
            } else {
                e = static_cast<int16_t>(e + 2 * (ady - adx));
                cy = static_cast<int16_t>(cy + sy);
            }
            cx = static_cast<int16_t>(cx + sx);
        }
    } else {
        e = static_cast<int16_t>(2 * adx - ady);
        for (int16_t i = 0; i < pasos; ++i) {
            if (e < 0) {
                e = static_cast<int16_t>(e + 2 * adx);
            } else {
                e = static_cast<int16_t>(e + 2 * (adx - ady));
                cx = static_cast<int16_t>(cx + sx);
            }
            cy = static_cast<int16_t>(cy + sy);
        }
    }
    *x = cx;
    *y = cy;
}

// ---- One frame -----------------------------------------------------------------

void GestionDisparos() {
    // Each player shot is handled in its own order: beams test collisions, draw, then move; sprite
    // shots draw, test collisions, then move and animate. The next link is saved first because any
    // branch may delete the shot.
    Disparo *d = ListaDisparos;
    while (d) {
        Disparo *sig = d->next;
        TipoDisparo *t = d->Tipo;
        int16_t v = static_cast<int16_t>(t->Velocidad);
        bool rayo = t->NumSpr == 0;
        // The test is strict, so a shot at exactly x 0 or y 0 counts as off the screen.
        bool en_pantalla = 0 < d->x && d->x < XMAX && 0 < d->y && d->y < YMAX;
        if (rayo) {
            if (!en_pantalla || (t->Direccion != DIR_UP && t->Direccion != DIR_DOWN)) {
                // Beams exist only up and down; anything else leaves with the screen.
                if (!en_pantalla) {
                    list_delete(&ListaDisparos, d);
                    d = sig;
                    continue;
                }
                anima(d);
                d = sig;
                continue;
            }
            // The beam's box is its tile width across, from the top edge down to the head for UP,
            // or from the head down to YMAX for DOWN.
            int16_t w0 = AnchoBloque(t->Spr[0]);
            if (t->Direccion == DIR_UP) {
                CalculaColisionDisparosPlayer(d->x, 0, static_cast<int16_t>(d->x + w0), d->y,
                                              static_cast<int16_t>(t->Daño), t, d->NumPlayer);
                dibuja_rayo(d);
                // The beam is drawn one last time at the top and removed on the frame after its
                // head reaches 0.
                if (d->y <= 0) {
                    list_delete(&ListaDisparos, d);
                    d = sig;
                    continue;
                }
                d->y = static_cast<int16_t>(d->y - v);
            } else {
                CalculaColisionDisparosPlayer(d->x, d->y, static_cast<int16_t>(d->x + w0), YMAX,
                                              static_cast<int16_t>(t->Daño), t, d->NumPlayer);
                dibuja_rayo(d);
                if (d->y >= YMAX) {
                    list_delete(&ListaDisparos, d);
                    d = sig;
                    continue;
                }
                d->y = static_cast<int16_t>(d->y + v);
            }
            anima(d);
            d = sig;
            continue;
        }
        // An off-screen sprite shot is not drawn but is still tested for hits and moved.
        if (en_pantalla) dibuja(d);
        const Block *s = sprite_actual(d);
        int16_t w = AnchoBloque(s), h = AltoBloque(s);
        // On a hit the shot is removed before it moves or animates.
        if (CalculaColisionDisparosPlayer(d->x, d->y, static_cast<int16_t>(d->x + w),
                                          static_cast<int16_t>(d->y + h),
                                          static_cast<int16_t>(t->Daño), t, d->NumPlayer)) {
            list_delete(&ListaDisparos, d);
            d = sig;
            continue;
        }
        bool borra = false;
        // Movement along the main axis, then the variant's drift on the other one.
        auto deriva_x = [&]() {
            if (d->Variante == 1) {
                if (d->x + w > 0)
                    d->x = static_cast<int16_t>(d->x - v);
                else
                    borra = true;
            } else if (d->Variante == 2) {
                if (d->x < XMAX)
                    d->x = static_cast<int16_t>(d->x + v);
                else
                    borra = true;
            }
        };
        auto deriva_y = [&]() {
            if (d->Variante == 1) {
                if (d->y + h > 0)
                    d->y = static_cast<int16_t>(d->y - v);
                else
                    borra = true;
            } else if (d->Variante == 2) {
                if (d->y < YMAX)
                    d->y = static_cast<int16_t>(d->y + v);
                else
                    borra = true;
            }
        };
        // The main axis moves by the speed until the shot is wholly past its edge: UP stops at y +
        // h <= 0, RIGHT at x >= XMAX. Drift moves by the same speed on the other axis and removes
        // the shot past that edge, giving a 45 degree path.
        switch (t->Direccion) {
        case DIR_UP:
            if (d->y + h > 0) {
                d->y = static_cast<int16_t>(d->y - v);
                deriva_x();
            } else {
                borra = true;
            }
            break;
        case DIR_RIGHT:
            if (d->x < XMAX) {
                d->x = static_cast<int16_t>(d->x + v);
                deriva_y();
            } else {
                borra = true;
            }
            break;
        case DIR_DOWN:
            if (d->y < YMAX) {
                d->y = static_cast<int16_t>(d->y + v);
                deriva_x();
            } else {
                borra = true;
            }
            break;
        case DIR_LEFT:
            if (d->x + w > 0) {
                d->x = static_cast<int16_t>(d->x - v);
                deriva_y();
            } else {
                borra = true;
            }
            break;
        // Other direction codes leave a player shot's position as it is; it is only drawn, tested
        // and animated.
        default:
            break;
        }
        if (borra) {
            list_delete(&ListaDisparos, d);
            d = sig;
            continue;
        }
        anima(d);
        d = sig;
    }
}

namespace {

// Tests both ships in turn; a hit on the first spares the second.
bool golpea_players(Disparo *d, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t daño = static_cast<int16_t>(d->Tipo->Daño);
    if (CalculaColisionDisparosEnemigo(x1, y1, x2, y2, daño, d, &Player1)) return true;
    return CalculaColisionDisparosEnemigo(x1, y1, x2, y2, daño, d, &Player2) != 0;
}

} // namespace

void GestionDisparosEnemigos() {
    // The next link is saved first because several branches delete the shot. Beams off the screen
    // are removed at once. On screen they draw, move and only then test both ships, and a hit does
    // not remove them.
    Disparo *d = ListaDisparosEnemigos;
    while (d) {
        Disparo *sig = d->next;
        TipoDisparo *t = d->Tipo;
        int16_t v = static_cast<int16_t>(t->Velocidad);
        bool en_pantalla = 0 < d->x && d->x < XMAX && 0 < d->y && d->y < YMAX;
        if (t->NumSpr == 0) {
            if (!en_pantalla) {
                list_delete(&ListaDisparosEnemigos, d);
                d = sig;
                continue;
            }
            int16_t w0 = AnchoBloque(t->Spr[0]);
            if (t->Direccion == DIR_UP) {
                dibuja_rayo(d);
                if (d->y <= 0) {
                    list_delete(&ListaDisparosEnemigos, d);
                    d = sig;
                    continue;
                }
                d->y = static_cast<int16_t>(d->y - v);
                golpea_players(d, d->x, 0, static_cast<int16_t>(d->x + w0), d->y);
            } else if (t->Direccion == DIR_DOWN) {
                dibuja_rayo(d);
                if (d->y >= YMAX) {
                    list_delete(&ListaDisparosEnemigos, d);
                    d = sig;
                    continue;
                }
                d->y = static_cast<int16_t>(d->y + v);
                golpea_players(d, d->x, d->y, static_cast<int16_t>(d->x + w0), YMAX);
            }
            anima(d);
            d = sig;
            continue;
        }
        // Sprite shots draw first. Only DOWN and aimed kinds move or test for hits; shots of other
        // directions are only drawn and animated.
        if (en_pantalla) dibuja(d);
        const Block *s = sprite_actual(d);
        int16_t w = AnchoBloque(s), h = AltoBloque(s);
        bool borra = false;
        if (t->Direccion == DIR_DOWN) {
            if (d->y >= YMAX) {
                borra = true;
            } else {
                d->y = static_cast<int16_t>(d->y + v);
                // Drift changes x on each frame; the drift side never removes the shot, only the
                // bottom edge or a hit does.
                if (d->Variante == 1 && d->x < XMAX) d->x = static_cast<int16_t>(d->x - v);
                if (d->Variante == 2 && d->x + w > 0) d->x = static_cast<int16_t>(d->x + v);
                borra = golpea_players(d, d->x, d->y, static_cast<int16_t>(d->x + w),
                                       static_cast<int16_t>(d->y + h));
            }
        } else if (t->Direccion == DIR_DIRIGIDO) {
            // An aimed shot moves only while part of it is on screen. It steps the kind's speed in
            // pixels toward its fixed target, and once wholly outside it is removed.
            if (d->x + w > 0 && d->x < XMAX && d->y + h > 0 && d->y < YMAX) {
                CalculaDisparoDirigido(&d->x, &d->y, d->ObjetivoX, d->ObjetivoY, v);
                borra = golpea_players(d, d->x, d->y, static_cast<int16_t>(d->x + w),
                                       static_cast<int16_t>(d->y + h));
            } else {
                borra = true;
            }
        }
        // A hit on either ship removes the shot before it animates.
        if (borra) {
            list_delete(&ListaDisparosEnemigos, d);
            d = sig;
            continue;
        }
        anima(d);
        d = sig;
    }
}
