// Menus, shop, full-screen pictures, the credits font and the installer's pictures.
#pragma once

#include "art_canvas.h"
#include "art_sprites.h"

#include <cstdint>
#include <vector>

namespace art {

// Every menu and screen picture by member name, in the master palette.
void make_screens(Sprites &out, const Sprites &sprites);

// The labels of the start menu and of the options screen alone, on a
// transparent 640x480 picture, so that their place can be checked against the
// cursor positions the game draws at.
Img main_menu_labels();
Img options_labels();
// The device names of the options screen alone; their letters are kLetraAlta
// times as tall as the font's 7 rows, from row kLetrasY.
Img device_labels();
constexpr int kLetraAlta = 2, kLetrasY = 47;
// Box (x0, y0, x1, y1) of the code prompt's slot on the start menu.
extern const int kCodeSlot[4];

// The credits font as a JLF file.
std::vector<uint8_t> make_font();

// Installer title and pointer, in the installer palette.
Img install_title();
Img install_pointer();

} // namespace art
