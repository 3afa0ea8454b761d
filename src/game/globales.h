// Globals of the game program shared by its start-up, stage loop and world modules.
#pragma once

#include <atomic>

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
extern std::atomic<uint8_t> ESTA_JUGANDO; // read by the clock tick
extern uint8_t JUEGO_PAUSA;
extern uint8_t ContinuePlayer2;

// Menu and stage-overlay pictures, cursor positions, shop prices and the menu
// click: one record shared by the menus, the shop, the status display, the
// players and the motherships.
struct SAMPLE; // the sound layer's sample handle

struct PosMenu {
    int16_t x, y;
};

struct ArticuloCompra {
    int16_t x, y;
    int16_t Precio;
};

struct EstructuraMenus {
    Block *Start;            // ".\MENUS\start.pcx", while the ships fly in
    Block *GameOver;         // ".\MENUS\gameove.pcx"
    Block *Congratulations;  // ".\MENUS\congratu.pcx", at the stage end
    Block *VidaNodriza;      // ".\MENUS\vidanodr.pcx", mothership energy
    Block *MenuPrincipal;    // ".\menus\MPRINCIP.pcx"
    Block *CursorPrincipal;  // ".\menus\fprin.pcx"
    Block *MenuOpciones;     // ".\menus\MOption.pcx"
    Block *MarcaOpciones;    // ".\menus\fopt.pcx": cursor and device marker
    Block *MenuCompra;       // ".\menus\MCompra.pcx"
    uint8_t Seleccion;       // selected line of the menu shown
    PosMenu PosPrincipal[4]; // main menu cursor positions
    PosMenu PosOpciones[6];  // options cursor positions
    ArticuloCompra Compra[7];
    SAMPLE *Sonido; // ".\WAV\MENUS.WAV", every menu move
};

extern EstructuraMenus StructMenus;

// Scoring entry point of the enemies and motherships: player number 1 or 2 gets
// the points; any other number changes nothing.
void AumentaPuntuacion(int16_t numero, int16_t puntos);
