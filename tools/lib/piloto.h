// The scripted pilot that flies a stage from its start to its statistics: fire
// held, sweeping left and right, a special weapon now and then, Esc once the
// statistics are up. Driven once per stage frame; keys go in as window events.
#pragma once

#include <cstdint>

namespace piloto {

void nuevo();       // before a stage
void frame();       // after each frame of the stage loop
void suelta_todo(); // after the stage: no key left down
bool en_estadisticas();

} // namespace piloto
