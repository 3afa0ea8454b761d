// Items: pick-ups left by destroyed enemies, kinds from "items.scr"; their effect
// is decided by the kind's name.
#pragma once

#include <cstdint>

struct Block;
struct Player;

struct TipoItem {
    TipoItem *next;
    char name[30];
    int32_t NumSpr;
    Block *Spr[30]; // entry 0 null when NumSpr is 0
};

struct Item {
    Item *next;
    int16_t x, y;
    int16_t Frame;
    TipoItem *Tipo;
};

extern TipoItem *ListaTiposItem;
extern Item *ListaItems;

void LeeTiposItem(const char *file);
void LiberaTiposItem();
TipoItem *FIND_TIPO_ITEM(const char *name);
// A null kind creates nothing.
void CreaItem(int16_t x, int16_t y, TipoItem *tipo);
void GestionItems();
uint8_t CalculaColisionItems(int16_t x1, int16_t y1, int16_t x2, int16_t y2, TipoItem *tipo,
                             Player *player);
// The up gun level a "+1" token raises the gun to at most; past it, it pays.
constexpr int32_t NIVEL_MAX_MAS_UNO = 4;
void GestionPillaItem(TipoItem *tipo, Player *player);
