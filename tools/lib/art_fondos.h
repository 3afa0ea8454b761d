// Stage backgrounds: 640 pixels wide, one landscape per stage theme.
#pragma once

#include "art_canvas.h"

#include <string>

namespace art {

Img fondo(const std::string &theme, int height, int seed);

} // namespace art
