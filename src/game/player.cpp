// The players' ships: initialisation around each stage, weapons kept by name
// between stages, damage and the phases after a lost life.
#include "game/player.h"

#include <cstdio>
#include <cstring>

#include "game/disparos.h"
#include "game/disparos_esp.h"
#include "game/globales.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

// Both ships live for the whole run. NumeroPlayer and PintaStatics tell them apart by address, so
// any Player other than Player1 counts as player 2.
Player Player1;
Player Player2;

// Slot k of each player's special arrays means the weapon named here. The same names are required
// from DSpecial.scr at stage load.
const char *const NOMBRES_ESPECIAL[NUM_ESPECIALES] = {
    "MISIL_UP",        "MISIL_LATERAL_UP", "BOLA_TELEDIRIGIDA",
    "BARRIDO_LATERAL", "BOMBA_ATOMICA",    "LASER_ID4",
};
// Only the first two specials start a new game with uses, 3 each.
const int32_t MUNICION_INICIAL[NUM_ESPECIALES] = {3, 3, 0, 0, 0, 0};

uint8_t NumeroPlayer(const Player *player) {
    return player == &Player1 ? 1 : 2;
}

namespace {

// Every destination is a 100-byte name field, so a longer name is cut to its first 99 characters.
void CopiaNombre(char *destino, const char *origen) {
    std::snprintf(destino, 100, "%s", origen);
}

// Both players start at the bottom edge, a quarter of the screen in from their side.
void ColocaEnSalida(Player *p, uint8_t numero) {
    // With XMAX 320, player 1 starts at x 80 and player 2 at 80 + 160 = 240. y starts at YMAX, so
    // the entry climbs from below. Frame 15 / 2 + 1 = 8 is the level frame.
    p->x = static_cast<int16_t>(numero == 1 ? XMAX / 4 : XMAX / 4 + XMAX / 2);
    p->y = YMAX;
    p->Frame = static_cast<int16_t>(NUM_SPR_PLAYER / 2 + 1);
}

void BorraEstadisticas(Player *p) {
    p->Muertos = 0;
    p->DineroFase = 0;
    p->Lanzados = 0;
    p->Acertados = 0;
    p->SLanzados = 0;
    p->SAcertados = 0;
}

// Loads hero01 to hero15 from the player's own folder and frees each block held before it is
// replaced. The palette read with them is discarded.
void CargaSprites(Player *p, uint8_t numero) {
    uint8_t paleta[768];
    p->NumSpr = NUM_SPR_PLAYER;
    for (int i = 0; i < NUM_SPR_PLAYER; i++) {
        char nombre[40];
        std::snprintf(nombre, sizeof nombre, ".\\PLAYER%d\\hero%02d.pcx", numero, i + 1);
        freeblock(p->Spr[i]);
        p->Spr[i] = loadpcx_modos(nombre, paleta);
    }
}

// A special whose lookup gives null here keeps its name, and ReengancharArmas attaches it at the
// first stage start.
void InitCompleto(Player *p, uint8_t numero) {
    ArmasIniciales(p, MODO);
    CargaSprites(p, numero);
    p->ContadorHumo = 0;
    p->Puntuacion = 0;
    p->Proteccion = 1;
    p->Explotando = 0;
    p->ContadorFase = 0;
    BorraEstadisticas(p);
    ColocaEnSalida(p, numero);
    p->EspecialActual = 0;
    for (int k = 0; k < NUM_ESPECIALES; k++) {
        p->Municion[k] = MUNICION_INICIAL[k];
        CopiaNombre(p->NombresEspecial[k], NOMBRES_ESPECIAL[k]);
        p->TiposEspecial[k] = FIND_TIPO_DSPECIAL(NOMBRES_ESPECIAL[k]);
    }
    p->Vidas = 3;
    p->Energia = 100;
    p->Dinero = 500;
}

[[noreturn]] void FaltaTipo(uint8_t numero, const char *que, const char *nombre,
                            const char *fichero) {
    char mensaje[220];
    std::snprintf(mensaje, sizeof mensaje, "Error: %s %s del player %d no esta en %s.", que, nombre,
                  numero, fichero);
    GERROR(mensaje);
}

// Finds every weapon again by name in the stage's scripts; a name the scripts
// lack would leave a slot that fires without a kind, so it is fatal.
void ReengancharArmas(Player *p, uint8_t numero) {
    // Only slots that have a name but no pointer are looked up; an empty name means an empty gun
    // slot. Satellites are looked up every time, specials only when detached.
    for (ArmaPlayer &a : p->Armas) {
        if (a.Tipo || a.NombreTipo[0] == 0) continue;
        a.Tipo = FIND_TIPO_DISPARO(a.NombreTipo);
        if (!a.Tipo) FaltaTipo(numero, "el arma", a.NombreTipo, "Disparos.scr");
    }
    for (Satelite *s = p->ListaSatelites; s; s = s->next) {
        s->Tipo = FIND_TIPO_DISPARO(s->NombreTipo);
        if (!s->Tipo) FaltaTipo(numero, "el satelite", s->NombreTipo, "Disparos.scr");
    }
    for (int k = 0; k < NUM_ESPECIALES; k++) {
        if (p->TiposEspecial[k]) continue;
        p->TiposEspecial[k] = FIND_TIPO_DSPECIAL(p->NombresEspecial[k]);
        if (!p->TiposEspecial[k])
            FaltaTipo(numero, "el arma especial", p->NombresEspecial[k], "DSpecial.scr");
    }
}

// Stage start keeps score, lives, money and sprites. Only the up gun keeps its delay; the side
// guns' delays are cleared.
void InitFase(Player *p, uint8_t numero) {
    ColocaEnSalida(p, numero);
    p->ContadorHumo = 0;
    for (int i = ARMA_RIGHT; i <= ARMA_LEFT; i++) p->Armas[i].Retardo = 0;
    p->Explotando = 0;
    p->Proteccion = 1;
    p->ContadorFase = 0;
    BorraEstadisticas(p);
    PagadoFase[numero - 1] = 0;
    ReengancharArmas(p, numero);
}

} // namespace

// The up gun is attached at once, so METRALLETA_UP must already be loaded for its pointer to be
// set. Speed is 4 in 320x200 and 8 in any other mode. Satellites are deleted by removing the list
// head until the list is empty.
void ArmasIniciales(Player *p, int16_t modo) {
    ArmaPlayer *a = p->Armas;
    a[ARMA_UP].Tipo = FIND_TIPO_DISPARO("METRALLETA_UP");
    CopiaNombre(a[ARMA_UP].NombreTipo, "METRALLETA_UP");
    a[ARMA_UP].Retardo = 0;
    a[ARMA_UP].Nivel = 1;
    for (int i = ARMA_RIGHT; i <= ARMA_LEFT; i++) {
        a[i].Tipo = nullptr;
        a[i].NombreTipo[0] = 0;
        a[i].Retardo = 0;
    }
    p->Velocidad = modo == MODO_320x200 ? 4 : 8;
    while (p->ListaSatelites) list_delete(&p->ListaSatelites, p->ListaSatelites);
}

// Player 2 is parked at 1000, 1000 with no lives. PintaStatics then shows nothing for it, and
// QuitaEnergiaPlayer's game-over test counts it as out.
void InitPlayer1(int16_t modo) {
    if (modo == 0) {
        InitCompleto(&Player1, 1);
        // Player 2 joins later.
        Player2.x = 1000;
        Player2.y = 1000;
        Player2.Vidas = 0;
    } else {
        InitFase(&Player1, 1);
    }
}

void InitPlayer2(int16_t modo) {
    if (modo == 0)
        InitCompleto(&Player2, 2);
    else
        InitFase(&Player2, 2);
}

// This is the inverse of ReengancharArmas. Each attached kind's name is copied back before its
// pointer is dropped, so the next InitFase finds the same weapons by name. Slots already detached
// keep the name they hold.
void LiberaPlayer(Player *player) {
    for (ArmaPlayer &a : player->Armas) {
        if (!a.Tipo) continue;
        CopiaNombre(a.NombreTipo, a.Tipo->name);
        a.Tipo = nullptr;
    }
    for (Satelite *s = player->ListaSatelites; s; s = s->next) {
        if (!s->Tipo) continue;
        CopiaNombre(s->NombreTipo, s->Tipo->name);
        s->Tipo = nullptr;
    }
    for (int k = 0; k < NUM_ESPECIALES; k++) {
        TipoDSpecial *t = player->TiposEspecial[k];
        if (!t) continue;
        CopiaNombre(player->NombresEspecial[k], t->name);
        player->TiposEspecial[k] = nullptr;
    }
}

void CreaDisparoEspecialPlayer(Player *player, TipoDisparo *tipo) {
    Satelite *s = static_cast<Satelite *>(emalloc(sizeof(Satelite)));
    s->x = 0;
    s->y = 0;
    s->Angulo = 0;
    s->Frame = 0;
    s->Tipo = tipo;
    CopiaNombre(s->NombreTipo, tipo ? tipo->name : "");
    list_insert(&player->ListaSatelites, s);
}

// Damage is ignored while invulnerable, protected or exploding. With 15 energy, a hit of 10 leaves
// 5; a second hit gives -5 and costs a life. That life refills energy to 100, starts the explosion
// and protection, and drops the up gun one level, never below 1.
void QuitaEnergiaPlayer(Player *player, int16_t cantidad) {
    if (INVULNERABLE || player->Proteccion || player->Explotando) return;
    player->Energia = static_cast<int16_t>(player->Energia - cantidad);
    if (player->Energia > 0) return;
    player->Vidas--;
    if (player->Vidas == 0) {
        player->x = 1000;
        player->y = 1000;
        if (Player1.Vidas == 0 && Player2.Vidas == 0) GameOver = 1;
    }
    player->Explotando = 1;
    player->Energia = 100;
    player->Proteccion = 1;
    if (player->Armas[ARMA_UP].Nivel > 1) player->Armas[ARMA_UP].Nivel--;
}
