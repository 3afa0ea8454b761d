// Menus, shop, full-screen pictures, the credits font and the installer's pictures.
#pragma once

#include "art_canvas.h"
#include "art_sprites.h"

#include <cstdint>
#include <vector>

namespace art {

// Every menu and screen picture by member name, in the master palette.
void make_screens(Sprites &out, const Sprites &sprites);

// The credits font as a JLF file.
std::vector<uint8_t> make_font();

// Installer title and pointer, in the installer palette.
Img install_title();
Img install_pointer();

} // namespace art
