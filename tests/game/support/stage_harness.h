// A headless stage: fixture scripts, generated PCX pictures and a map file are
// loaded by the stage loader, and the main loop's own frame runs with keys set by
// the test, unpaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flow/fases.h"
#include "lib/mapwrite.h"

namespace harness {

// Writes the stage's data into a scratch folder and makes it the current
// directory: the six type scripts of mundo::EscribeScriptsBasicos with a picture
// for every sprite they name, both ships' 15 frames, navevida, a 640x960
// background, the stage's menu pictures and "fase.map" holding the placements.
// Returns the folder.
std::string PreparaDatos(const std::vector<ColocacionMapa> &enemigos);

// Program start for the players (InitPlayer1(0), InitPlayer2(0), player 2 out),
// then the stage loader, the map, the display switched to the stage mode and a
// cleared frame; no clouds, no rain. Player 1 flies with the keyboard: arrows,
// right Ctrl fire, Alt special, Tab change.
void CargaFase(int16_t modo = 0x101);
// One frame of the main loop (FrameFase).
void Frame();
void Frames(int n);
// Holds or releases a key (scan code) in the keyboard state table.
void Tecla(uint8_t scancode, bool pulsada);
// Presents the frame and saves what the screen shows as a PNG.
bool GuardaFrame(const std::string &path);
// The stage release (LiberaGraphFase).
void LiberaFase();

// The main loop's state: entry flags, passes, stage end.
extern EstadoFase Estado;
extern int32_t NumFrame;

constexpr uint8_t TECLA_FUEGO = 0x1D;
constexpr uint8_t TECLA_ESPECIAL = 0x38;
constexpr uint8_t TECLA_CAMBIO = 0x0F;
constexpr uint8_t TECLA_ARRIBA = 0x48;
constexpr uint8_t TECLA_ABAJO = 0x50;
constexpr uint8_t TECLA_IZQUIERDA = 0x4B;
constexpr uint8_t TECLA_DERECHA = 0x4D;

} // namespace harness
