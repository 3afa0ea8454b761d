// Ordinary shots: kinds from "Disparos.scr", the players' shots and the enemies'
// shots, their flight, drawing, animation and collisions, and the aimed step.
#pragma once

#include <cstdint>

struct Block;
struct SAMPLE;
struct TipoCosa;
struct Player;

// Direction codes.
enum : int16_t {
    DIR_UP = 1,
    DIR_RIGHT = 2,
    DIR_DOWN = 3,
    DIR_LEFT = 4,
    DIR_DIRIGIDO = 5,
    DIR_CIRCULAR = 6,
};

struct TipoDisparo {
    TipoDisparo *next;
    char name[30];
    int32_t NumDisparos; // enemies: bullets per firing; items: gun level granted
    int32_t TimeRetardo; // frames between animation steps (and a gun slot's firings)
    int32_t Direccion;
    int32_t Velocidad; // already halved in mode 13h
    int32_t Daño;
    TipoCosa *TipoExplosion;
    int32_t NumSpr; // 0: a beam, Spr[0] is its tile
    Block *Spr[30];
    uint8_t Transparente;
    int32_t Ancho; // beams: kept, not used
    int32_t Color; // beams: kept, not used
    SAMPLE *Sound;
};

struct Disparo {
    Disparo *next;
    int16_t x, y;
    int16_t ObjetivoX, ObjetivoY; // aimed enemy shots: fixed target point
    int16_t ContadorAnim;
    int16_t Frame;
    uint8_t Variante; // 0 straight, 1 drifts toward smaller values, 2 toward larger
    TipoDisparo *Tipo;
    uint8_t NumPlayer; // player shots: the player credited with hits
};

extern TipoDisparo *ListaTiposDisparo;
extern Disparo *ListaDisparos;         // the players' shots
extern Disparo *ListaDisparosEnemigos; // the enemies' and motherships' shots
// Voice offset from INIT_CHANEL of the next enemy shot sound: 1, 2, 3, 1, ...
extern uint8_t CanalDisparoEnemigo;

void LeeTiposDisparo(const char *file);
void LiberaTiposDisparo();
TipoDisparo *FIND_TIPO_DISPARO(const char *name);
int16_t FindDireccionDisparo(const char *word);

void CreaDisparo(int16_t x, int16_t y, TipoDisparo *tipo, uint8_t variante, uint8_t numero);
void GestionDisparos();
int16_t CalculaColisionDisparosPlayer(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                      TipoDisparo *tipo, uint8_t numero);

void CreaDisparoEnemigo(int16_t x, int16_t y, TipoDisparo *tipo, Player *player);
void GestionDisparosEnemigos();
int16_t CalculaColisionDisparosEnemigo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t daño,
                                       Disparo *disparo, Player *player);
void CalculaDisparoDirigido(int16_t *x, int16_t *y, int16_t tx, int16_t ty, int16_t pasos);
