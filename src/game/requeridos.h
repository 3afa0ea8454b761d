// The kinds the program names itself: the stage load requires them, and the
// data check asks the generated scripts for them.
#pragma once

#include <vector>

enum class ScriptTipos { Cosas, Disparos, DSpecial, Movimientos };

enum class CuandoRequerido {
    Siempre,
    ConNubes,   // only on a stage with clouds
    SiPersigue, // only when a movement pattern homes (Camicace)
};

struct TipoRequerido {
    ScriptTipos script;
    const char *nombre;
    CuandoRequerido cuando;
};

// "cosas.scr", "Disparos.scr", "DSpecial.scr" or "movement.scr".
const char *FicheroScript(ScriptTipos s);
// Script by script; within one, the order the stage load checks them in.
std::vector<TipoRequerido> TiposRequeridos();
