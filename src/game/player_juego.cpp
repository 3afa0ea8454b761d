// One frame of a ship: normal play, the stage entry and the stage exit with its
// statistics; satellites and the ship's collisions with enemies.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/cosas.h"
#include "game/disparos.h"
#include "game/enemigos.h"
#include "game/globales.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/keyboard.h"

// Counts calls, not frames. Each GestionPlayerSalida call that goes on adds one, and the call that
// ends the entry sets it back to 0.
int16_t ContadorEntrada = 0;

uint8_t PagadoFase[2] = {0, 0};

namespace {

// Index of Esc in RASTREO (PC scan code 1).
constexpr uint8_t TECLA_ESC = 1;

// A frame outside 0 .. NumSpr - 1 gives null. AnchoBloque and AltoBloque then give 0, so callers
// work with an empty box.
Block *SpriteActual(const Player *p) {
    int16_t f = p->Frame;
    if (f < 0 || f >= p->NumSpr) return nullptr;
    return p->Spr[f];
}

// The shadow is offset down and right by the sprite's width: a 32-wide ship casts it at x + 32, y
// + 32.
void DibujaSombraNave(const Player *p, const Block *s) {
    if (!s) return;
    int16_t w = AnchoBloque(s);
    PutSombraPeque(static_cast<int16_t>(p->x + w), static_cast<int16_t>(p->y + w), s);
}

// The ship of the entry and the exit: translucent while protected.
void DibujaNaveProtegida(Player *p, const Block *s) {
    // ContadorFase counts the protected frames. Calls at 0 to 199 add one, and the call at 200
    // ends protection, giving 201 translucent frames in all. GestionPlayer's explosion hands over
    // with the counter at 0.
    if (p->Proteccion) {
        if (s) PutTrans(p->x, p->y, s);
        if (p->ContadorFase == 200) {
            p->ContadorFase = 0;
            p->Proteccion = 0;
        } else {
            p->ContadorFase++;
        }
    } else if (s) {
        PutSprite(p->x, p->y, s);
    }
}

// Satellites orbit the ship on an ellipse with the ship's width and height as
// radii, counter-clockwise on the screen.
void GestionSatelites(Player *p, uint8_t numero) {
    Satelite *siguiente;
    for (Satelite *s = p->ListaSatelites; s; s = siguiente) {
        siguiente = s->next;
        TipoDisparo *t = s->Tipo;
        if (!t) continue; // detached between stages
        int16_t wb = AnchoBloque(p->Spr[0]), hb = AltoBloque(p->Spr[0]);
        int16_t ws = AnchoBloque(t->Spr[0]), hs = AltoBloque(t->Spr[0]);
        int a = s->Angulo;
        if (a < 0 || a >= 360) a = 0; // only ever an index of the tables
        s->x = static_cast<int16_t>(p->x + wb / 2 - ws / 2 + ((icos[a] * wb - isin[a]) >> 8));
        // y is subtracted because screen y grows downward.
        s->y = static_cast<int16_t>(p->y + hb / 2 - hs / 2 - ((isin[a] * hb + icos[a]) >> 8));
        if (t->Spr[s->Frame]) PutSprite(s->x, s->y, t->Spr[s->Frame]);
        if (s->Frame >= t->NumSpr - 1)
            s->Frame = 0;
        else
            s->Frame++;
        a += t->Velocidad;
        // For example, a = -10 gives -10 % 360 + 360 = 350, and a = -360 gives 360, which the next
        // line turns into 0. A step past 359 restarts at 0 without the remainder, so 350 + 20
        // gives 0.
        if (a < 0) a = a % 360 + 360; // a kind that orbits backwards stays in the tables
        if (a >= 360) a = 0;
        s->Angulo = static_cast<int16_t>(a);
        CalculaColisionPlayerSpecialWithEnemigos(s, numero);
    }
}

// Picks a random point inside the sprite's box. With a null sprite the box is empty, and the thing
// appears at the ship's corner.
void CreaCosaEnCaja(int16_t x, int16_t y, const Block *s, const char *tipo) {
    int16_t px, py;
    PuntoAleatorio(x, y, AnchoBloque(s), AltoBloque(s), &px, &py);
    CreaCosa(px, py, FIND_TIPO_COSA(tipo));
}

} // namespace

// Each frame runs in this order: shadow, then either the explosion or the ship, then smoke,
// satellites and collisions. An explosion lasts six frames (counter 0 to 5) and draws no ship,
// only a medium explosion at a random point each frame.
void GestionPlayer(Player *player) {
    Block *s = SpriteActual(player);
    int16_t w = AnchoBloque(s), h = AltoBloque(s);
    DibujaSombraNave(player, s);
    if (player->Explotando) {
        CreaCosaEnCaja(player->x, player->y, s, "EXPLOSION_MEDIANA");
        if (player->ContadorFase == 5) {
            player->ContadorFase = 0;
            player->Explotando = 0;
        } else {
            player->ContadorFase++;
        }
    } else {
        DibujaNaveProtegida(player, s);
    }
    // Below 50 energy, smoke rises from the ship's centre every third frame (counter 0, 1, 2).
    if (player->Energia < 50) {
        if (player->ContadorHumo == 2) {
            player->ContadorHumo = 0;
            CreaCosa(static_cast<int16_t>(player->x + w / 2),
                     static_cast<int16_t>(player->y + h / 2), FIND_TIPO_COSA("HUMO"));
        } else {
            player->ContadorHumo++;
        }
    }
    GestionSatelites(player, NumeroPlayer(player));
    CalculaColisionPlayerWithEnemigos(player);
}

uint8_t GestionPlayerSalida(Player *player) {
    Block *s = SpriteActual(player);
    DibujaSombraNave(player, s);
    DibujaNaveProtegida(player, s);
    GestionSatelites(player, NumeroPlayer(player));
    CalculaColisionPlayerWithEnemigos(player);
    if (const Block *start = StructMenus.Start)
        PutSprite(static_cast<int16_t>(XMAX / 2 - AnchoBloque(start) / 2),
                  static_cast<int16_t>(YMAX / 2 - AltoBloque(start) / 2), start);
    // The entry ends only when the ship is at or above mid-screen and 64 calls have been counted.
    // With YMAX 200 and speed 4, the ship reaches y 100 after 25 climbs and then waits for the
    // counter.
    if (player->y > YMAX / 2 || ContadorEntrada < 64) {
        ContadorEntrada++;
        fade_in1(0, 255, 0, pal);
        if (player->y > YMAX / 2) player->y = static_cast<int16_t>(player->y - player->Velocidad);
        return 1;
    }
    ContadorEntrada = 0;
    return 0;
}

uint8_t GestionPlayerFinal(Player *player) {
    Block *s = SpriteActual(player);
    uint8_t numero = NumeroPlayer(player);
    DibujaSombraNave(player, s);
    DibujaNaveProtegida(player, s);
    GestionSatelites(player, numero);
    // The ship flies up until its sprite's bottom is 100 pixels above the top edge. No collisions
    // are checked on the way out.
    if (player->y + AltoBloque(s) + 100 > 0) {
        player->y = static_cast<int16_t>(player->y - player->Velocidad);
        return 0;
    }
    if (const Block *c = StructMenus.Congratulations)
        PutSprite(static_cast<int16_t>(XMAX / 2 - AnchoBloque(c) / 2), 0, c);
    // PintaStatics sets DineroFase, so it must run before the payment below.
    PintaStatics(player);
    if (!RASTREO[TECLA_ESC]) return 0;
    // Paid once: Esc may stay down over several frames while the other ship is
    // still flying out.
    if (!PagadoFase[numero - 1]) {
        player->Dinero += player->DineroFase;
        PagadoFase[numero - 1] = 1;
    }
    return 1;
}

// The ship's box is shrunk by 5 pixels on each side, so a 32-wide ship collides only over x + 5 ..
// x + 27. Each touching enemy with Colision costs both sides 10 on every frame of overlap. Enemies
// are measured by their first normal frame.
void CalculaColisionPlayerWithEnemigos(Player *player) {
    Block *s = SpriteActual(player);
    int16_t w = AnchoBloque(s), h = AltoBloque(s);
    int16_t x1 = static_cast<int16_t>(player->x + 5), y1 = static_cast<int16_t>(player->y + 5);
    int16_t x2 = static_cast<int16_t>(player->x + w - 5);
    int16_t y2 = static_cast<int16_t>(player->y + h - 5);
    uint8_t numero = NumeroPlayer(player);
    Enemigo *siguiente;
    for (Enemigo *e = ListaEnemigos; e; e = siguiente) {
        siguiente = e->next;
        if (!e->Tipo->Colision) continue;
        const Block *e0 = e->Tipo->SprNormal[0];
        if (!CalculaColision(e->x, e->y, static_cast<int16_t>(e->x + AnchoBloque(e0)),
                             static_cast<int16_t>(e->y + AltoBloque(e0)), x1, y1, x2, y2))
            continue;
        CreaCosaEnCaja(player->x, player->y, s, "EXPLOSION_PEQUE");
        QuitaVidaEnemigo(e, 10, numero);
        QuitaEnergiaPlayer(player, 10);
    }
}

// A satellite deals its kind's Daño and makes its explosion on every frame it overlaps an enemy,
// and it stays in orbit. A detached satellite hits nothing.
void CalculaColisionPlayerSpecialWithEnemigos(Satelite *satelite, uint8_t numero) {
    TipoDisparo *t = satelite->Tipo;
    if (!t) return;
    const Block *s = t->Spr[satelite->Frame];
    int16_t w = AnchoBloque(s), h = AltoBloque(s);
    int16_t sx = satelite->x, sy = satelite->y;
    Enemigo *siguiente;
    for (Enemigo *e = ListaEnemigos; e; e = siguiente) {
        siguiente = e->next;
        if (!e->Tipo->Colision) continue;
        const Block *e0 = e->Tipo->SprNormal[0];
        if (!CalculaColision(e->x, e->y, static_cast<int16_t>(e->x + AnchoBloque(e0)),
                             static_cast<int16_t>(e->y + AltoBloque(e0)), sx, sy,
                             static_cast<int16_t>(sx + w), static_cast<int16_t>(sy + h)))
            continue;
        int16_t px, py;
        PuntoAleatorio(sx, sy, w, h, &px, &py);
        CreaCosa(px, py, t->TipoExplosion);
        QuitaVidaEnemigo(e, static_cast<int16_t>(t->Daño), numero);
    }
}

// A player out of lives gets no table, and its DineroFase is left unchanged.
void PintaStatics(Player *player) {
    if (player->Vidas == 0) return;
    int32_t L = TextHeight + 2;
    // With TextHeight 8 (L = 10) and YMAX 200, player 1's rows run from 20 to 90 and player 2's
    // from 110 to 180.
    int32_t fila = player == &Player1 ? YMAX / 2 - 8 * L : YMAX / 2 + L;
    int32_t bonus = player->Acertados + player->SAcertados;
    char lineas[8][80];
    std::snprintf(lineas[0], 80, "ESTADISTICAS PLAYER%d", player == &Player1 ? 1 : 2);
    std::snprintf(lineas[1], 80, "ENEMIGOS MUERTOS : %d", player->Muertos);
    std::snprintf(lineas[2], 80, "DINERO CONSEGUIDO : %d x 10$ = %d$", player->Muertos,
                  10 * player->Muertos);
    std::snprintf(lineas[3], 80, "DISPAROS LANZADOS : %d", player->Lanzados);
    std::snprintf(lineas[4], 80, "DISPAROS ACERTADOS : %d", player->Acertados);
    std::snprintf(lineas[5], 80, "DISPAROS SPECIALES : %d", player->SLanzados);
    std::snprintf(lineas[6], 80, "DISPAROS SPECIALES ACERTADOS : %d", player->SAcertados);
    std::snprintf(lineas[7], 80, "BONUS : %d x 1$ = %d$", bonus, bonus);
    for (const char *linea : lineas) {
        int32_t largo = static_cast<int32_t>(std::strlen(linea));
        DrawText(static_cast<int16_t>(XMAX / 2 - (largo / 2) * TextWidth),
                 static_cast<int16_t>(fila), linea, 141, 0);
        fila += L;
    }
    // The stage pay is 10 per kill plus 1 per hit: 12 kills and 35 hits give 155.
    player->DineroFase = 10 * player->Muertos + bonus;
}
