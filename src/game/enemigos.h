// Enemies: kinds from "enemigos.scr", map placements that come alive as the view
// scrolls over them, and the live enemies that animate, fire, move and die.
#pragma once

#include <cstdint>

struct Block;
struct TipoItem;
struct TipoCosa;
struct TipoDisparo;
struct TipoMovimiento;
struct Player;

constexpr int MAX_SPR_ENEMIGO = 50;

struct TipoEnemigo {
    TipoEnemigo *next;
    char name[30];
    int32_t TimeRetardo; // the sprite advances every TimeRetardo + 1 frames
    int32_t NumSprNormal;
    Block *SprNormal[MAX_SPR_ENEMIGO];
    int32_t NumSprDisparo;
    Block *SprDisparo[MAX_SPR_ENEMIGO]; // loaded and freed with the kind, never drawn
    uint8_t GeneraItem;
    struct TipoItem *TipoItem; // null when GeneraItem is 0
    int32_t Velocidad;         // already halved in mode 13h
    int32_t Vida;
    int32_t RetardoDisparo; // one shot every RetardoDisparo + 1 frames
    int32_t NumExplosiones;
    TipoCosa *TipoExplosion;
    struct TipoDisparo *TipoDisparo; // null: never fires
    int32_t Puntuacion;
    uint8_t Colision; // flies at the ships' height: rams them, small shadow
};

// A live enemy (ListaEnemigos) and a map placement (ListaEnemigosMapa) share
// the record.
struct Enemigo {
    Enemigo *next;
    int16_t x;
    int16_t y;
    int16_t MapaY; // placements only
    int16_t Frame;
    int16_t RetardoFrame;
    int16_t Paso;
    int16_t Espera;
    TipoEnemigo *Tipo;
    TipoMovimiento *Movimiento;
    int16_t Velocidad;
    int16_t Vida;
    int16_t RetardoDisparo;
};
typedef Enemigo EnemigoMapa;

extern TipoEnemigo *ListaTiposEnemigos;
extern Enemigo *ListaEnemigos;
extern EnemigoMapa *ListaEnemigosMapa;

void LeeTiposEnemigos(const char *file);
void LiberaTiposEnemigos();
TipoEnemigo *FIND_TIPO_ENEMIGO(const char *name);
void CreaEnemigo(int16_t x, int16_t y, TipoEnemigo *tipo, TipoMovimiento *movimiento);
void CreaEnemigoMapa(int16_t x, int16_t mapay, TipoEnemigo *tipo, TipoMovimiento *movimiento);
void GestionaEnemigosMapa();
void GestionaEnemigos();
// killer: 1 Player1, 2 Player2, other values credit nobody.
void QuitaVidaEnemigo(Enemigo *enemigo, int16_t daño, uint8_t numero);
Player *PlayerMasCercano(int16_t x, int16_t y);
