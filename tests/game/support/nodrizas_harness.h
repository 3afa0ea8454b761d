// Motherships and weather on top of the headless stage of stage_harness.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/treewrite.h"

namespace harness {

// After PreparaDatos, before CargaFase: writes "nodrizas.scr" with a picture
// for every "<w>x<h>_<colour>.pcx" it names ("..._<colour>r.pcx" come out as
// wrecks), the trees into "fase.nod" and the energy bar icon
// ".\MENUS\vidanodr.pcx".
void PreparaNodrizas(const std::string &script, const std::vector<ArbolNodriza> &arboles);
// After CargaFase (which loads the icon with the stage's menu pictures): the
// stage's mothership file as the map loader loads it and the rain switch of the
// stage table.
void CargaNodrizas(uint8_t lluvia);

} // namespace harness
