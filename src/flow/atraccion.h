// The attract loop: a start menu left alone for 30 s plays one of the shipped
// demos of the current display mode (the stages in turn), then shows the
// high-score table, then returns to the menu as it was. Any press of a key, a
// mouse button or a stick button ends it at once.
#pragma once

#include <cstdint>

constexpr uint32_t ESPERA_ATRACCION_MS = 30000;
constexpr uint32_t TABLA_ATRACCION_MS = 10000;

// The clock the loop waits by, in milliseconds (the platform's by default);
// tests give their own to drive it without waiting.
extern uint32_t (*RelojAtraccion)();

// The start menu opens: the loop starts again from the first stage.
void AtraccionEmpieza();
// Called on every pass of the start menu: true when the menu has been left
// alone long enough. Time spent away from the menu does not count.
bool AtraccionToca();
// One turn of the loop from the start menu, whose resources are loaded and
// whose music plays; it comes back in the same state.
void AtraccionCiclo();
// The demo of the next stage in turn; false when it was skipped (one "Aviso:"
// line) or played to its end, true when the player cut it short.
bool JuegaDemoAtraccion();
