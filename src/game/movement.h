// Movement patterns: named step lists read from "movement.scr" and the per-frame
// step interpreter shared by enemies and moving mothership parts.
#pragma once

#include <cstdint>

struct Player;

constexpr int MAX_PASOS_MOVIMIENTO = 19; // steps of a pattern; one more byte ends the list

// Step codes.
enum : uint8_t {
    MOV_FIN = 0,
    MOV_LEFT_TO_RIGHT = 1,
    MOV_RIGHT_TO_LEFT = 2,
    MOV_UP_TO_DOWN = 3,
    MOV_DOWN_TO_UP = 4,
    MOV_WAIT = 5,
    MOV_PARADO = 6,
    MOV_LOOP = 7,
    MOV_CAMICACE = 8,
    MOV_DESCONOCIDO = 255,
};

struct TipoMovimiento {
    TipoMovimiento *next;
    char name[30];
    uint8_t Pasos[MAX_PASOS_MOVIMIENTO + 1]; // step codes, ended by 0
};

extern TipoMovimiento *ListaTiposMovimiento;

void LeeTiposMovimiento(const char *file);
void LiberaTiposMovimiento();
uint8_t FindTipoMovimiento(const char *word); // step code, 255 for no step name
TipoMovimiento *FIND_TIPO_MOVIMIENTO(const char *name);

// One frame of a mover; 1 when it has left the screen for good.
int16_t GestionaMovimiento(int16_t *x, int16_t *y, TipoMovimiento **movimiento, int16_t *paso,
                           int16_t *espera, int16_t *velocidad, int16_t margenx, int16_t margeny,
                           int16_t ancho, int16_t alto, int16_t offsetx);
// 1 when the player's ship is horizontally over the span (left, right), strictly.
int16_t TesteaPosicionPlayer(int16_t izquierda, int16_t derecha, Player *player);

// Stage-load check: a pattern that homes needs the "CAMICACE" pattern.
void CompruebaTiposMovimiento();
