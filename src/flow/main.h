// The game program's entry: start-up order, command line, configuration files,
// sine/cosine tables and the off-screen frame.
#pragma once

#include <cstdint>

// Runs the whole program; returns its exit status. GERROR and F12 end the process.
int zoltam_main(int argc, char **argv);

// Reads "kivor.cfg": display mode, interlace, smoothing, joystick calibration and
// both players' keys.
void LeeConfiguracion(const char *name);
// Control devices and volumes; a missing file keeps the initial values, and a
// damaged one is read as far as it is whole, with a warning on standard error.
void LoadOptions(const char *name);
// Writes the four option lines anew; a failure is told in one line on standard
// error, and the game goes on.
void SaveOptions(const char *name);
// The readers of the two files over text already in memory.
class CfgScan;
void LeeConfiguracionDe(CfgScan &s);
void LoadOptionsDe(CfgScan &s);
void gestiona_argumentos(int argc, char **argv);
void InitAll();
void build_tablas();

// The steps of zoltam_main before the presentation and after the credits, for
// tests that drive the menus themselves.
void ArrancaJuego(int argc, char **argv);
void TerminaJuego();
