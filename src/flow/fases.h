// The stage table, one stage from shop to release, and the main loop.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "runtime/cfgscan.h"

// Plays the stage whose name or code equals `name`, then the following ones of
// the chain FASE1 ... FASE9.
void IniciaFase(const char *name);
// One stage by its name, without the shop and the chain; 1 when completed. A name
// the stage table lacks ends the program.
int16_t JuegaFaseSola(const char *nombre);
// Plays the stage of the demo loaded for playback.
void ReproduceDemo();
void CargaGraphFase(const char *fondo);
void LiberaGraphFase();
// What the main loop carries from one frame of a stage to the next.
struct EstadoFase {
    int16_t fin = 0;
    int16_t pasadas = 0;          // of the background: the second one stays at its top
    uint8_t entrando[2] = {1, 1}; // a ship flying in
    uint8_t final_fase = 0;
    uint8_t fase_temblor = 0;
    int16_t contador_temblor = 0;
    // at most 40 frames a second, evenly spaced
    plat::FrameSchedule ritmo{25.0, plat::now_ms()};
};
// One frame of the main loop: the world, the players, the stage keys, the
// status, the presentation and the scroll. `e.fin` is set when the stage ends.
void FrameFase(EstadoFase &e);
// One stage frame after frame; 1 when the stage was completed.
int16_t GestionPrincipal();
// Both players' lives, energy, special weapon and score over the frame.
void PintaStatus();
// The stage keys: pause, F2, F11, Esc.
void TestKeys(int16_t *fin, uint8_t *entrando2);

// One record of "fases.scr".
struct RegFase {
    char Nombre[100];
    char Mapa[100];
    char Fondo[100];
    uint8_t Nubes;
    char Musica[100];
    char Nodriza[100];
    int32_t X, Y;
    uint8_t Lluvia;
    char Codigo[10];
};

// Reads records of the stage table from the scanner's position until one whose
// name or code equals `name`; true with it in `reg`, false at the end of the
// table. A malformed record ends the game naming the file.
bool BuscaFase(CfgScan &s, const char *name, RegFase *reg);

// Test hook: called once per main-loop frame after the frame is presented.
extern void (*fase_frame_hook)();
