// A minimal PNG writer: 8-bit RGB, stored (uncompressed) deflate blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::detail {

uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc = 0);
uint32_t adler32(const uint8_t *data, size_t n);
// The PNG file of a w x h RGB picture.
std::vector<uint8_t> encode_png(const uint8_t *rgb, int w, int h);
bool write_png(const char *path, const uint8_t *rgb, int w, int h);

} // namespace plat::detail
