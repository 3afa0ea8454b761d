// The pilot that flies a stage from its start to its statistics, for the stage
// tests and the shipped demos: fire held, a special weapon now and then, steering
// away from the enemy shots heading at it, else lining up under the mothership or
// sweeping the screen. Keys go in as window events.
#pragma once

#include <array>
#include <cstdint>

namespace piloto {

// Before a stage. `barrido`: the frames the pilot takes to sweep the screen one
// way when nothing else calls it. The demos use the default; the stage tests
// also fly pilots that differ only in it, since one run's figures hang on where
// the ship happens to be when a shot comes.
constexpr int BARRIDO = 70;
// The sweeps of the stage tests' three pilots.
constexpr std::array<int, 3> BARRIDOS = {BARRIDO - 10, BARRIDO, BARRIDO + 10};
void nuevo(int barrido = BARRIDO);
// Frame f of the stage (counted from 1): the keys of that frame. Counted in
// frames, so that a run repeats exactly.
void vuela(long f);

// For a recording: vuela once per stage frame, and Esc once the statistics are up.
void frame();       // after each frame of the stage loop
void suelta_todo(); // after the stage: no key left down
bool en_estadisticas();
// Frames of the stage so far with a mothership on screen (its fight).
long frames_pelea();

} // namespace piloto
