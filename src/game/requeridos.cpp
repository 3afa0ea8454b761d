/*
 * Lists the kinds the program looks up by name itself, grouped by script, each with the condition
 * under which it is required, and maps each group to its script file.
 */
#include "game/requeridos.h"

#include "game/player.h"

const char *FicheroScript(ScriptTipos s) {
    switch (s) {
    case ScriptTipos::Cosas:
        return "cosas.scr";
    case ScriptTipos::Disparos:
        return "Disparos.scr";
    case ScriptTipos::DSpecial:
        return "DSpecial.scr";
    case ScriptTipos::Movimientos:
        break;
    }
    // Movimientos, and any value outside the four, gives movement.scr.
    return "movement.scr";
}

std::vector<TipoRequerido> TiposRequeridos() {
    using enum ScriptTipos;
    using enum CuandoRequerido;
    std::vector<TipoRequerido> r = {
        {Cosas, "EXPLOSION_GRANDE", Siempre}, // the special weapons'
        {Cosas, "EXPLOSION_PEQUE", Siempre},
        {Cosas, "EXPLOSION_MEDIANA", Siempre},
        {Cosas, "HUMO", Siempre},
        {Cosas, "NUBE1", ConNubes},
        {Cosas, "NUBE2", ConNubes},
        {Cosas, "NUBE3", ConNubes},
        {Disparos, "METRALLETA_UP", Siempre}, // the ship's gun
    };
    for (const char *n : NOMBRES_ESPECIAL) r.push_back({DSpecial, n, Siempre});
    // SiPersigue entries are skipped by both CompruebaTiposScript and CompruebaTiposFase.
    r.push_back({Movimientos, "CAMICACE", SiPersigue});
    return r;
}
