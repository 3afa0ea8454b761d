// Starts the game with its standard output in a log file.
#pragma once

// Runs `game` (no arguments) with standard output sent to `log`, created anew
// without following a link there (a failure is told on standard error).
// No shell is involved, so no outside text is ever interpreted as a command.
// Returns the game's exit status; 127 when it could not be started, 128 + signal
// when it was killed.
int LanzaJuego(const char *game, const char *log);
