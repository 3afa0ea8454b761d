// Things: short-lived animations that only look (explosions, smoke, clouds),
// kinds from "cosas.scr".
#pragma once

#include <cstdint>

struct Block;
struct SAMPLE;

struct TipoCosa {
    TipoCosa *next;
    char name[30];
    int32_t TimeRetardo; // 0: a step every frame; T: a step every T + 1 frames
    int32_t Vida;        // removed at step Vida + 2
    int32_t NumSpr;
    Block *Spr[30]; // entry 0 null when NumSpr is 0
    SAMPLE *Sound;
    uint8_t Transparente;
    int32_t Velocidad; // added to y every frame
};

struct Cosa {
    Cosa *next;
    int16_t x, y;
    int16_t ContadorAnim;
    int16_t Frame;
    int16_t Pasos; // animation steps taken
    TipoCosa *Tipo;
};

extern TipoCosa *ListaTiposCosa;
extern Cosa *ListaCosas;
// Voice offset from INIT_CHANEL of the next thing's sound: 4, then 5, 6, 7, 5, ...
extern uint8_t CanalCosa;

// Reads the script; the kinds the program creates by name must be in it.
void LeeTiposCosa(const char *file);
void LiberaTiposCosa();
TipoCosa *FIND_TIPO_COSA(const char *name);
// A null kind creates nothing.
void CreaCosa(int16_t x, int16_t y, TipoCosa *tipo);
void GestionCosas();
// A thing of the kind with its middle sprite centred on (px, py).
void CreaCosaCentrada(int16_t px, int16_t py, TipoCosa *tipo);
