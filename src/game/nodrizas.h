// Motherships: trees of parts, each with its own kind copy read from
// "nodrizas.scr"; the three root lists, tree building, the per-frame walk and
// the hand-over from the map to the screen; the parts' behaviour; tree files.
#pragma once

#include <cstdint>
#include <cstdio>

struct Block;
struct TipoCosa;
struct TipoDisparo;
struct TipoMovimiento;
struct Player;

constexpr int MAX_SPR_NODRIZA = 10;
// Deepest nesting a tree may have: real motherships use three or four levels;
// the bound keeps the recursive walks on a small stack.
constexpr int MAX_PROFUNDIDAD_NODRIZA = 16;

struct TipoNodriza {
    TipoNodriza *next;
    char name[30];
    int32_t NumSprNormal;
    Block *SprNormal[MAX_SPR_NODRIZA];
    int32_t NumSprDisparo;
    Block *SprDisparo[MAX_SPR_NODRIZA];
    int32_t NumSprMuerto;
    Block *SprMuerto[MAX_SPR_NODRIZA];
    int32_t Velocidad;
    int32_t Vida;
    int32_t RetardoDisparo;
    int32_t NumExplosiones;
    TipoCosa *TipoExplosion;
    struct TipoDisparo *TipoDisparo; // null: never fires
    uint8_t Colision;
    uint8_t Principal;
    TipoMovimiento *Movimiento;
    int32_t Puntuacion;
};

struct NodoNodriza;
typedef int16_t (*FuncionNodriza)(NodoNodriza *nodo);

struct NodoNodriza {
    NodoNodriza *next;       // next sibling
    NodoNodriza *PrimerHijo; // child queue
    NodoNodriza *UltimoHijo;
    NodoNodriza *Padre;
    FuncionNodriza Funcion; // always PintaNodriza
    void *Reservado[3];
    uint8_t Reservado2[34];
    int16_t x, y;
    int16_t OffsetX, OffsetY;
    int16_t Frame; // for a wreck, the smoke counter
    TipoNodriza *Tipo;
    TipoMovimiento *Movimiento;
    int16_t Paso, Espera;
    int16_t Vida;
    int16_t RetardoDisparo;
    int16_t Flag;
    int16_t RetardoAnim;
};

extern NodoNodriza *ListaNodrizas;
extern NodoNodriza *ListaNodrizasPantalla;
extern NodoNodriza *ListaNodrizasMapa;

// Kinds and trees.
TipoNodriza *Load_Tipo_Nodrizahehe(const char *name);
void Borra_Tipo_Nodriza(TipoNodriza *tipo);
NodoNodriza *CreaNodriza(NodoNodriza **head, NodoNodriza *padre, int16_t x, int16_t y,
                         TipoNodriza *tipo, FILE *stream);
void BorraArbol(NodoNodriza **nodo);
void GestionaNodrizas(NodoNodriza *root);
int16_t GestionaRamaNodriza(NodoNodriza *nodo);
void GestionaNodrizasMapa(NodoNodriza *root);

// Behaviour.
int16_t PintaNodriza(NodoNodriza *nodo);
int16_t CalculaColisionDisparosNodriza(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                       NodoNodriza *nodo);
int16_t CalculaColisionDSpecialNodriza(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                       NodoNodriza *nodo);
int16_t CalculaColisionNodrizaWithPlayer(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                         NodoNodriza *nodo, Player *player);
void CreaExplosionesMuerteNodriza(int16_t x, int16_t y, NodoNodriza *nodo);
// The energy bar of a main body; vida_llena is its kind's full life, which sets
// how close together the icons stand when the full bar would not fit (0: the
// present life sets it).
void PintaVidaNodriza(int16_t vida, int32_t vida_llena = 0);

// Tree files.
void LoadNodoNodriza(NodoNodriza **head, NodoNodriza *padre, FILE *stream);
void LoadNodrizaMapa2(const char *file);

// After a fatal error has been trapped (tests, fuzzing): closes the file and frees
// the kind a cut-short read left behind.
void LiberaLecturaNodrizas();
// The main body of a node: the ancestor whose parent is a root.
NodoNodriza *PrincipalNodriza(NodoNodriza *nodo);
