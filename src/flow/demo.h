// Demos: recording a stage as it is played, playing it back, timing it. The stage
// loop calls the frame steps; the game reads its inputs as always, from the
// keyboard table, the mouse and the game port, which a demo fills per frame.
#pragma once

#include <cstdint>
#include <string>

#include "flow/demo_fichero.h"

enum class ModoDemo : uint8_t { Ninguno, Graba, Reproduce };

// "-record NAME": every stage played is written to NAME-<stage>.dem. Its random
// seed comes from the clock, or is `semilla` when that is not 0.
// `deprisa` skips the fades around the stage (a recording made by a program).
void DemoGraba(const char *base, uint32_t semilla = 0, bool deprisa = false);
// "-playdemo NAME" / "-timedemo NAME": reads the demo and takes its display mode,
// smoothing and invulnerability; a timed demo runs unpaced and silent.
void DemoCargaReproduccion(const char *nombre, bool cronometrada);
ModoDemo DemoModo();
bool DemoCronometrada();
// No fades around the stage: a timed demo, or a recording made by a program.
bool DemoDeprisa();
const Demo &DemoActual();
// Playback from a demo already in memory (tests, benchmarks).
void DemoReproduceDe(const Demo &d, bool cronometrada);
void DemoApaga(); // back to normal play
// The playback prepared is the attract loop's: any key, mouse or stick button the
// player presses ends it after the frame, and the fades after it are skipped.
void DemoAtraccion();
bool DemoCortada();
// Seed of the main loop's random numbers in normal play; 0 (the default) takes it
// from the clock at every stage. Runs that must repeat (the stage tests) fix it.
void DemoSemillaJuego(uint32_t semilla);

// Stage start, before its load: seeds the main loop's random numbers (from the
// demo, or from the clock), clears the weather of the stage before, and takes
// or gives the players' records. Between
// DemoEmpiezaFase and DemoTerminaFase the keyboard, mouse and game port are read
// once per frame.
void DemoEmpiezaFase(const char *fase);
// Top of every frame of the stage loop.
void DemoFrame();
// After the frame is presented; true when playback must stop (desync or end).
bool DemoFinFrame();
// After the stage loop: a recording is written; a playback checks its end.
void DemoTerminaFase();

// Frame of the first difference found in playback, 0 while none.
uint32_t DemoDesincronia();
// Frames played and their time, for the timed demo.
uint32_t DemoFramesJugados();
double DemoSegundos();
// File written for the last stage recorded.
const std::string &DemoUltimoFichero();

// Checksum of the frame's pixels and of the game state.
uint32_t SumaEstado();
