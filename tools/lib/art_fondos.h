// Stage backgrounds: 640 pixels wide, one landscape per stage theme.
#pragma once

#include "art_canvas.h"

#include <string>

namespace art {

Img fondo(const std::string &theme, int height, int seed);

// A starry sky with faint nebulae and nothing else: the menus' backdrop.
Img cielo(int w, int h, int seed, int nebula_ramp);

} // namespace art
