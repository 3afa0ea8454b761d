/*
 * Defines the game's shared globals with their start values, and the scoring helper that credits
 * player 1 or 2.
 */
#include "game/globales.h"

#include "game/player.h"

uint8_t REAL_TIME = 1;
uint8_t INVULNERABLE = 0;
char NOMBRE_FASE[100] = "FASE1";
int16_t MODO_VIDEO_JUEGO = 0x101;
int32_t PLAYER1_CONTROLS = 0;
int32_t PLAYER2_CONTROLS = 0;
int16_t isin[360];
int16_t icos[360];
uint8_t pal[768];
uint8_t palaux[768];
MODULE *module = nullptr;

char CODIGO_ACTUAL[10];
uint8_t NUBES_ACTIVADAS = 0;
char NombreNodriza[100];
int32_t XNod, YNod;
Block *FondoFase = nullptr;
Block *nave_vida = nullptr;
int16_t PosMapa = 0;
int16_t PosMapaTotal = 0;
uint8_t TEMBLOR_PANTALLA = 0;
uint8_t GameOver = 0;
// Starts at 0, so the clock tick's weather step does nothing until a stage is played.
std::atomic<uint8_t> ESTA_JUGANDO{0};
uint8_t JUEGO_PAUSA = 0;
uint8_t ContinuePlayer2 = 0;

EstructuraMenus StructMenus;

void AumentaPuntuacion(int16_t numero, int16_t puntos) {
    if (numero == 1)
        Player1.Puntuacion += puntos;
    else if (numero == 2)
        Player2.Puntuacion += puntos;
}
