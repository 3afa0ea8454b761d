// The players' ships: the Player record, their per-stage life cycle (entry, play,
// exit with statistics), satellites, damage and the ship's collisions.
#pragma once

#include <cstdint>

struct Block;
struct TipoDisparo;
struct TipoDSpecial;

enum : int16_t {
    NUM_SPR_PLAYER = 15, // banking frames of a ship
    NUM_ESPECIALES = 6,  // special weapon slots
};

// Gun slots in Armas, in this order.
enum : int16_t { ARMA_UP = 0, ARMA_RIGHT = 1, ARMA_DOWN = 2, ARMA_LEFT = 3 };

struct ArmaPlayer {
    TipoDisparo *Tipo;    // null: empty slot, or detached between stages
    char NombreTipo[100]; // identity of the slot while detached
    int16_t Retardo;      // frames left before the slot fires again
    int32_t Nivel;        // gun level 1 .. 5
};

struct Satelite {
    Satelite *next;
    int16_t x, y;
    int16_t Angulo; // degrees 0 .. 359
    int16_t Frame;
    TipoDisparo *Tipo; // a kind of direction CIRCULAR
    char NombreTipo[100];
};

struct Player {
    int16_t x, y;
    int16_t ContadorHumo;
    int16_t Velocidad;
    int16_t Frame; // 0 hard left, 14 hard right, 8 level
    ArmaPlayer Armas[4];
    int16_t NumSpr;
    Block *Spr[NUM_SPR_PLAYER];
    Satelite *ListaSatelites;
    int32_t EspecialActual;
    int32_t Municion[NUM_ESPECIALES];
    TipoDSpecial *TiposEspecial[NUM_ESPECIALES];
    char NombresEspecial[NUM_ESPECIALES][100];
    int16_t Muertos;
    int32_t DineroFase;
    int16_t Lanzados;
    int16_t Acertados;
    int16_t SLanzados;
    int16_t SAcertados;
    int32_t Puntuacion;
    int16_t Vidas; // 0: out of the game
    int16_t Energia;
    uint8_t Proteccion;
    uint8_t Explotando;
    int16_t ContadorFase;
    int32_t Dinero;
    // Entries of RASTREO.
    uint8_t *TeclaArriba;
    uint8_t *TeclaAbajo;
    uint8_t *TeclaIzquierda;
    uint8_t *TeclaDerecha;
    uint8_t *TeclaDisparo;
    uint8_t *TeclaEspecial;
    uint8_t *TeclaCambio;
    uint8_t PulsadoEspecial;
    uint8_t PulsadoCambio;
    int16_t RatonX, RatonY;
};

extern Player Player1;
extern Player Player2;
// Frames of the stage entry; one counter shared by both players.
extern int16_t ContadorEntrada;
// The stage's earnings were already added to Dinero, by owner number - 1; cleared
// at stage start.
extern uint8_t PagadoFase[2];

// Names of the special weapons by slot, and their uses at a new game.
extern const char *const NOMBRES_ESPECIAL[NUM_ESPECIALES];
extern const int32_t MUNICION_INICIAL[NUM_ESPECIALES];

// modo 0: full initialisation at program start; non-zero: stage start (after the
// stage's type scripts were read; re-attaches every weapon by name).
void InitPlayer1(int16_t modo);
void InitPlayer2(int16_t modo);
// A new game's guns: the up gun at level 1, no side guns or satellites, and the
// starting speed in display mode `modo`, whatever the game before picked up.
void ArmasIniciales(Player *p, int16_t modo);
// Before the type lists are freed: keeps the weapons by name, drops the pointers.
void LiberaPlayer(Player *player);

void GestionPlayer(Player *player);
uint8_t GestionPlayerSalida(Player *player); // 1 while the ship is still flying in
uint8_t GestionPlayerFinal(Player *player);  // 1 once the statistics were closed

void CreaDisparoEspecialPlayer(Player *player, TipoDisparo *tipo);
void QuitaEnergiaPlayer(Player *player, int16_t cantidad);
void CalculaColisionPlayerWithEnemigos(Player *player);
void CalculaColisionPlayerSpecialWithEnemigos(Satelite *satelite, uint8_t numero);
void PintaStatics(Player *player);

// Owner number of a player for shots and credits: 1 for Player1, else 2.
uint8_t NumeroPlayer(const Player *player);
