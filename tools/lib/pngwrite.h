// 8-bit pictures as PNG files with transparency, for the desktop icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_canvas.h"

namespace gen {

// RGBA PNG of the picture through the palette (components 0..63); index 0 is
// fully transparent. Uncompressed deflate blocks: icons are small.
std::vector<uint8_t> png_rgba(const art::Img &im, const art::Pal &pal);
// Writes it, ending the program with a message naming the file on failure.
void write_png_rgba(const std::string &path, const art::Img &im, const art::Pal &pal);

} // namespace gen
