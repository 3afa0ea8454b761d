// Items: pick-ups that drift down with the scenery and give their effect to the
// first ship that flies over them.
#include "game/items.h"

#include <cstring>

#include "game/disparos.h"
#include "game/player.h"
#include "game/tipos.h"
#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/list.h"
#include "runtime/memoria.h"

namespace {
constexpr uint8_t COLOR_ETIQUETA = 108; // the item's name over it
}

TipoItem *ListaTiposItem = nullptr;
Item *ListaItems = nullptr;

void LeeTiposItem(const char *file) {
    LectorScript lector;
    AbreScript(&lector, file);
    while (BuscaRegistro(&lector)) {
        TipoItem *t = static_cast<TipoItem *>(emalloc(sizeof(TipoItem)));
        std::memset(t, 0, sizeof(TipoItem));
        list_insert(&ListaTiposItem, t); // freed with the others after a data error
        LeeNombreRegistro(&lector, t->name);
        LeeSprites(&lector, "NumSpr", &t->NumSpr, t->Spr, MAX_SPR_TIPO, false);
    }
    CierraScript(&lector);
}

void LiberaTiposItem() {
    while (ListaTiposItem) {
        TipoItem *t = ListaTiposItem;
        LiberaSprites(t->NumSpr, t->Spr);
        list_delete(&ListaTiposItem, t);
    }
    while (ListaItems) list_delete(&ListaItems, ListaItems);
}

TipoItem *FIND_TIPO_ITEM(const char *name) {
    for (TipoItem *t = ListaTiposItem; t; t = t->next)
        if (std::strcmp(t->name, name) == 0) return t;
    return nullptr;
}

void CreaItem(int16_t x, int16_t y, TipoItem *tipo) {
    if (!tipo) return;
    Item *it = static_cast<Item *>(emalloc(sizeof(Item)));
    it->x = x;
    it->y = y;
    it->Frame = 0;
    it->Tipo = tipo;
    list_insert(&ListaItems, it);
}

// Each item is drawn, scrolled down by VELOCIDAD_SCROLL and animated before its tests, so one that
// falls below YMAX is removed without a pick-up check.
void GestionItems() {
    Item *siguiente;
    for (Item *it = ListaItems; it; it = siguiente) {
        siguiente = it->next;
        TipoItem *t = it->Tipo;
        if (t->Spr[it->Frame]) PutSprite(it->x, it->y, t->Spr[it->Frame]);
        // The label crosses the token and the ground at once: ringed with ink.
        DrawTextTinta(it->x, it->y, t->name, COLOR_ETIQUETA);
        it->y = static_cast<int16_t>(it->y + VELOCIDAD_SCROLL);
        // With NumSpr 0 the limit is -1, so Frame stays 0 and the null Spr[0] is skipped when
        // drawing.
        if (it->Frame >= t->NumSpr - 1)
            it->Frame = 0;
        else
            it->Frame++;
        if (it->y > YMAX) {
            list_delete(&ListaItems, it);
            continue;
        }
        int16_t x2 = static_cast<int16_t>(it->x + AnchoBloque(t->Spr[0]));
        int16_t y2 = static_cast<int16_t>(it->y + AltoBloque(t->Spr[0]));
        // Player1 is tested first and || stops there, so when both ships cover the item only
        // Player1 gets it.
        if (CalculaColisionItems(it->x, it->y, x2, y2, t, &Player1) ||
            CalculaColisionItems(it->x, it->y, x2, y2, t, &Player2))
            list_delete(&ListaItems, it);
    }
}

uint8_t CalculaColisionItems(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TipoItem *tipo,
                             Player *player) {
    if (player->Vidas == 0) return 0; // out of the game: its parked ship picks nothing up
    int32_t px = player->x, py = player->y;
    int32_t px2 = px + AnchoBloque(player->Spr[0]);
    int32_t py2 = py + AltoBloque(player->Spr[0]);
    // A hit needs an item edge strictly inside the ship's box on both axes. With the ship from x
    // 100 to 132, an item from 132 to 150 misses on x.
    bool enX = (px < x1 && x1 < px2) || (px < x2 && x2 < px2);
    bool enY = (py < y1 && y1 < py2) || (py < y2 && y2 < py2);
    if (!enX || !enY) return 0;
    // The effect is given here, so a true result already means the item was collected.
    GestionPillaItem(tipo, player);
    return 1;
}

void GestionPillaItem(TipoItem *tipo, Player *player) {
    const char *n = tipo->name;
    // The name checks are independent, so every matching one applies; afterwards the same name is
    // also tried as a shot kind.
    if (std::strcmp(n, "DINERIN") == 0) player->Dinero += 5;
    if (std::strcmp(n, "+1") == 0) {
        if (player->Armas[ARMA_UP].Nivel < NIVEL_MAX_MAS_UNO)
            player->Armas[ARMA_UP].Nivel++;
        else
            player->Dinero += 100;
    }
    // Caps are tested before adding, so Velocidad 13 becomes 15 and Energia 95 becomes 105.
    if (std::strcmp(n, "VELOCIDAD") == 0 && player->Velocidad < 14) player->Velocidad += 2;
    if (std::strcmp(n, "ENERGIA") == 0 && player->Energia < 100) player->Energia += 10;

    TipoDisparo *t = FIND_TIPO_DISPARO(n);
    if (!t) return;
    if (t->Direccion >= DIR_UP && t->Direccion <= DIR_LEFT) {
        // The slot is the direction's offset from DIR_UP. The gun level rises to the kind's shot
        // count but is never lowered.
        ArmaPlayer *a = &player->Armas[t->Direccion - DIR_UP];
        a->Tipo = t;
        std::strcpy(a->NombreTipo, t->name);
        if (t->NumDisparos > a->Nivel) a->Nivel = t->NumDisparos;
    } else if (t->Direccion == DIR_CIRCULAR) {
        // Circular kinds replace no gun: their special shot is fired at once.
        CreaDisparoEspecialPlayer(player, t);
    }
}
