// Writes 8-bit PCX pictures as the game reads them: one plane, run-length coded,
// the 256-colour palette in the last 768 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcx {

// pixels: w*h palette indices row by row; pal: 768 components 0-63. Widths must be
// even (the reader takes the coded line length as the width): std::invalid_argument
// otherwise, as for sizes outside 1..32767.
std::vector<uint8_t> encode(int w, int h, const uint8_t *pixels, const uint8_t *pal);

// false when the file cannot be written.
bool write(const std::string &path, int w, int h, const uint8_t *pixels, const uint8_t *pal);

} // namespace pcx
