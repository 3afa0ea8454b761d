#include "piloto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "game/disparos.h"
#include "game/globales.h"
#include "game/items.h"
#include "game/nodrizas.h"
#include "game/player.h"
#include "graph/block.h"
#include "graph/graph.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace piloto {

namespace {

constexpr uint8_t ESC = 0x01, LEFT = 0x4B, RIGHT = 0x4D, CTRL = 0x1D, ALT = 0x38, RSHIFT = 0x36;

bool nodriza_vista = false;
long frames = 0, pelea = 0;
int periodo = BARRIDO;
std::map<const Disparo *, std::pair<int, int>> antes;            // enemy shots, last frame
std::map<const NodoNodriza *, std::pair<int, int>> partes_antes; // moving parts, last frame
const NodoNodriza *cuerpo = nullptr; // the main body, and its y, last frame
int cuerpo_y = 0;

// An enemy shot as the pilot sees it: its box now and its motion a frame.
struct Bala {
    double x, y, vx, vy;
    int w, h;
    bool rayo;  // a beam: a column from its tip down to the bottom
    bool parte; // a mothership part: it hits the whole ship on contact
};

// The mothership parts, the main body with them: they hurt the ship they touch,
// and bodies dive and probes swing down into the ship's rows, so the pilot
// keeps clear of them too.
void partes(const NodoNodriza *n, std::vector<Bala> &v,
            std::map<const NodoNodriza *, std::pair<int, int>> &ahora) {
    for (; n; n = n->next) {
        const TipoNodriza *t = n->Tipo;
        if (t && n->Vida > 0 && t->Colision && t->SprNormal[0]) {
            ahora[n] = {n->x, n->y};
            Bala b{
                double(n->x), double(n->y), 0, 0, t->SprNormal[0]->width, t->SprNormal[0]->height,
                false,        true};
            auto it = partes_antes.find(n);
            if (it != partes_antes.end()) {
                b.vx = n->x - it->second.first;
                b.vy = n->y - it->second.second;
            }
            v.push_back(b);
        }
        partes(n->PrimerHijo, v, ahora);
    }
}

std::vector<Bala> balas() {
    std::vector<Bala> v;
    std::map<const Disparo *, std::pair<int, int>> ahora;
    for (Disparo *d = ListaDisparosEnemigos; d; d = d->next) {
        ahora[d] = {d->x, d->y};
        const Block *s = d->Tipo->Spr[0];
        Bala b{double(d->x),
               double(d->y),
               0,
               double(d->Tipo->Velocidad),
               s ? s->width : 8,
               s ? s->height : 8,
               d->Tipo->NumSpr == 0,
               false};
        // Its motion: from the last frame when it was there, else from its kind.
        auto it = antes.find(d);
        if (it != antes.end() && std::abs(d->x - it->second.first) < 40 &&
            std::abs(d->y - it->second.second) < 40) {
            b.vx = d->x - it->second.first;
            b.vy = d->y - it->second.second;
        } else if (d->Tipo->Direccion == DIR_DIRIGIDO) {
            double dx = d->ObjetivoX - d->x, dy = d->ObjetivoY - d->y;
            double n = std::max(1.0, std::sqrt(dx * dx + dy * dy));
            b.vx = dx / n * d->Tipo->Velocidad;
            b.vy = dy / n * d->Tipo->Velocidad;
        }
        v.push_back(b);
    }
    antes = std::move(ahora);
    std::map<const NodoNodriza *, std::pair<int, int>> en_pantalla;
    if (ListaNodrizasPantalla) partes(ListaNodrizasPantalla->PrimerHijo, v, en_pantalla);
    partes_antes = std::move(en_pantalla);
    return v;
}

// How badly the shots would hit the ship if it flew in direction dir (-1, 0,
// 1) for the next frames: hits that come sooner weigh more. Against shots the
// box is the ship's sprite less the 10-pixel rim that they do not hit, plus a
// margin, both at the 640x480 scale: the same pilot in either mode (in 320x200
// the game's rim stays 10 pixels, so this box is the more careful one there).
// Parts touch the whole sprite.
double peligro(const std::vector<Bala> &bs, int dir) {
    const Block *b = Player1.Spr[Player1.Frame];
    int pw = b->width, ph = b->height, m = 2 * XMAX / 640, k = 10 * XMAX / 640;
    double total = 0;
    for (const Bala &s : bs)
        for (int t = 0; t <= 40; t++) {
            double px = Player1.x + dir * Player1.Velocidad * t;
            px = std::clamp(px, 0.0, double(XMAX - pw));
            double sx = s.x + s.vx * t, sy = s.y + s.vy * t;
            double arriba = sy, abajo = s.rayo ? YMAX : sy + s.h;
            int r = s.parte ? 0 : k;
            if (sx + s.w + m > px + r && sx - m < px + pw - r && abajo + m > Player1.y + r &&
                arriba - m < Player1.y + ph - r) {
                total += 1.0 / (1 + t);
                break;
            }
        }
    return total;
}

// The column of the "+1" token the ship can still reach soonest, while its up
// gun is below its top level: a player flies to pick those up. -1: none.
int mas_uno_cercano(const Block *b) {
    if (Player1.Armas[ARMA_UP].Nivel >= NIVEL_MAX_MAS_UNO) return -1;
    int pw = b->width, ph = b->height, mejor = -1;
    long antes_de = 0;
    for (const Item *it = ListaItems; it; it = it->next) {
        const Block *s = it->Tipo->Spr[0];
        if (!s || std::strcmp(it->Tipo->name, "+1") != 0) continue;
        // Frames until it has gone down past the ship, and how far it is aside.
        long quedan = (Player1.y + ph - it->y) / std::max<int>(1, VELOCIDAD_SCROLL);
        int dx = std::abs(it->x + s->width / 2 - (Player1.x + pw / 2));
        if (quedan <= 0 || dx > Player1.Velocidad * quedan) continue;
        if (mejor < 0 || quedan < antes_de) {
            mejor = it->x + s->width / 2;
            antes_de = quedan;
        }
    }
    return mejor;
}

void mueve(int dir) { // -1 left, 0 none, 1 right
    if (dir < 0)
        plat::test::press_key(LEFT, true);
    else
        plat::test::release_key(LEFT, true);
    if (dir > 0)
        plat::test::press_key(RIGHT, true);
    else
        plat::test::release_key(RIGHT, true);
}

} // namespace

void nuevo(int barrido) {
    frames = 0;
    pelea = 0;
    periodo = barrido;
    nodriza_vista = false;
    antes.clear();
    partes_antes.clear();
    cuerpo = nullptr;
}

// The pilot: fire held, a special weapon now and then. It steers away from
// the enemy shots heading at it, choosing the way with the least danger, and
// otherwise goes for the "+1" tokens it can reach, lines up under the
// mothership or sweeps the screen.
void vuela(long f) {
    if (Player1.y < 0) { // flying off at the stage end
        plat::test::release_key(CTRL);
        plat::test::release_key(ALT);
        plat::test::release_key(RSHIFT);
        mueve(0);
        return;
    }
    plat::test::press_key(CTRL);
    // Held for a few frames, counted in frames so that runs repeat exactly.
    if (f % 400 == 200) plat::test::press_key(ALT);
    if (f % 400 == 206) plat::test::release_key(ALT);
    if (f % 900 == 450) plat::test::press_key(RSHIFT);
    if (f % 900 == 456) plat::test::release_key(RSHIFT);
    const Block *b = Player1.Spr[Player1.Frame];
    int centro = Player1.x + b->width / 2;
    int meta = (f / periodo) % 2 == 0 ? XMAX - b->width : 0;
    if (NodoNodriza *n = ListaNodrizasPantalla ? ListaNodrizasPantalla->PrimerHijo : nullptr)
        if (n->Tipo && n->Tipo->SprNormal[0]) {
            int w = n->Tipo->SprNormal[0]->width, cx = n->x + w / 2;
            // From under a body that dives, the pilot makes for the nearer side
            // of it that the ship fits beside, not across under it.
            bool picando = cuerpo == n && n->y > cuerpo_y;
            int izq = n->x - b->width - XMAX / 40, der = n->x + w + XMAX / 40;
            bool cabe_izq = izq >= 0, cabe_der = der + b->width <= XMAX;
            if (picando)
                meta = cabe_izq && (!cabe_der || centro < cx) ? 0 : XMAX - b->width;
            else
                meta = cx;
            cuerpo = n;
            cuerpo_y = n->y;
        }
    if (int token = mas_uno_cercano(b); token >= 0) meta = token;
    int hueco = XMAX / 80;
    int querido = centro < meta - hueco ? 1 : centro > meta + hueco ? -1 : 0;
    std::vector<Bala> bs = balas();
    double p[3]; // each way's danger, once
    for (int d = -1; d <= 1; d++) p[d + 1] = peligro(bs, d);
    int dir = querido;
    for (int d : {0, -1, 1})
        if (p[d + 1] < p[dir + 1] - 1e-9) dir = d;
    mueve(dir);
}

bool en_estadisticas() {
    if (!Player1.Vidas || !nodriza_vista) return false;
    return Player1.y + Player1.Spr[Player1.Frame]->height + 100 <= 0;
}

long frames_pelea() {
    return pelea;
}

void frame() {
    ++frames;
    if (ListaNodrizasPantalla && ListaNodrizasPantalla->PrimerHijo) {
        nodriza_vista = true;
        pelea++;
    }
    if (en_estadisticas())
        plat::test::press_key(ESC);
    else
        vuela(frames);
    plat::pump(); // the keys reach the next frame, whatever the pace of the pumps
}

void suelta_todo() {
    plat::test::release_key(ESC);
    plat::test::release_key(CTRL);
    plat::test::release_key(ALT);
    plat::test::release_key(RSHIFT);
    plat::test::release_key(LEFT, true);
    plat::test::release_key(RIGHT, true);
}

} // namespace piloto
