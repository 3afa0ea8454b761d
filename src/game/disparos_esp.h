// Special weapons: kinds from "DSpecial.scr", the live special shots and their
// flight rules, their hits on enemies and the homing choice.
#pragma once

#include <cstdint>

struct Block;
struct SAMPLE;
struct TipoCosa;

// Flight rules.
enum : int16_t {
    DSP_UP = 1,
    DSP_RIGHT = 2,
    DSP_DOWN = 3,
    DSP_LEFT = 4,
    DSP_LATERAL_UP = 5,
    DSP_LATERAL = 6,
    DSP_TELEDIRIGIDO = 7,
    DSP_CAIDA_LIBRE = 8,
};

struct TipoDSpecial {
    TipoDSpecial *next;
    char name[30];
    int32_t TimeRetardo;
    int32_t Direccion;
    int32_t Velocidad;
    int32_t Daño;
    TipoCosa *TipoExplosion; // null: the kind pierces
    int32_t NumSpr;          // 0: a beam, Spr[0] is its tile
    Block *Spr[30];
    Block *DMenu;
    SAMPLE *Sound;
};

struct DSpecial {
    DSpecial *next;
    int16_t x, y;
    int16_t ContadorAnim;
    int16_t Frame;
    int16_t ContadorTramo;
    int16_t Tramo;
    uint8_t Lado; // 2 right-hand copy, 4 left-hand copy, 0 none
    TipoDSpecial *Tipo;
    uint8_t NumPlayer;
};

extern TipoDSpecial *ListaTiposDSpecial;
extern DSpecial *ListaDSpecial;

void LeeTiposDSpecial(const char *file);
void LiberaTiposDSpecial();
TipoDSpecial *FIND_TIPO_DSPECIAL(const char *name);
int16_t FindDireccionDSpecial(const char *word);
void CreaDSpecial(int16_t x, int16_t y, TipoDSpecial *tipo, uint8_t numero, uint8_t lado);
void GestionDSpecial();
int16_t CalculaColisionDSpecial(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                TipoDSpecial *tipo, uint8_t numero);
void BuscaEnemigoCercano(int16_t *x, int16_t *y, int16_t paso);
