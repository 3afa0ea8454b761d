// The clock tick (about 18.2 times a second, on the platform's tick thread):
// chains to the tick function found at install time, runs the stage weather
// (lightning with thunder, the rain sound) while a stage is played, and mixes the
// next stretch of sound.
#pragma once

#include <atomic>

// The tick function in place before InitClock, called first on every tick. The
// platform's tick has no work of its own (as the BIOS tick handler only returned),
// so InitClock finds a function that does nothing.
extern void (*Old_Clock_Isr)();

// The stage weather (lightning, rain sound), installed by the game; each tick runs
// it before mixing. The game owns the state it touches.
extern std::atomic<void (*)()> ClimaReloj;

void InitClock();  // saves the tick in place in Old_Clock_Isr, installs New_Clock_Int
void CloseClock(); // stops New_Clock_Int and puts Old_Clock_Isr back
void New_Clock_Int();
