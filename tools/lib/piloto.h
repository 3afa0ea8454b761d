// The pilot that flies a stage from its start to its statistics, for the stage
// tests and the shipped demos: fire held, a special weapon now and then, steering
// away from the enemy shots heading at it, else lining up under the mothership or
// sweeping the screen. Keys go in as window events.
#pragma once

#include <cstdint>

namespace piloto {

void nuevo(); // before a stage
// Frame f of the stage (counted from 1): the keys of that frame. Counted in
// frames, so that a run repeats exactly.
void vuela(long f);

// For a recording: vuela once per stage frame, and Esc once the statistics are up.
void frame();       // after each frame of the stage loop
void suelta_todo(); // after the stage: no key left down
bool en_estadisticas();

} // namespace piloto
