#include "joypad/launcher.h"

// The log is the one place the game's console output survives on a desktop.
int main() { return LanzaJuego(RutaJuego(), "wzoltam.log"); }
