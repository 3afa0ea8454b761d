// Globals of the game program shared by its start-up, stage loop and world modules.
#pragma once

#include <cstdint>

struct Block;
struct MODULE; // the sound layer's music handle

// Start-up, command line and configuration.
extern uint8_t REAL_TIME;
extern uint8_t INVULNERABLE;
extern char NOMBRE_FASE[100];
extern int16_t MODO_VIDEO_JUEGO;
extern int32_t PLAYER1_CONTROLS;
extern int32_t PLAYER2_CONTROLS;
extern int16_t isin[360];
extern int16_t icos[360];
extern uint8_t pal[768];
extern uint8_t palaux[768];
extern MODULE *module;

// The stage being played.
extern char CODIGO_ACTUAL[10];
extern uint8_t NUBES_ACTIVADAS;
extern char NombreNodriza[100];
extern int32_t XNod, YNod;
extern Block *FondoFase;
extern Block *nave_vida;
extern int16_t PosMapa;
extern int16_t PosMapaTotal;
extern uint8_t TEMBLOR_PANTALLA;
extern uint8_t GameOver;
extern volatile uint8_t ESTA_JUGANDO; // read by the clock tick
extern uint8_t JUEGO_PAUSA;
extern uint8_t ContinuePlayer2;
