// An image block: 16-bit width, 16-bit height, then width*height palette indices,
// row by row, in one allocation. Index 0 is transparent for transparent blits.
#pragma once

#include <cstdint>

struct Block {
    uint16_t width;
    uint16_t height;
    // width * height pixel bytes follow
};

inline uint8_t *block_pixels(Block *b) {
    return reinterpret_cast<uint8_t *>(b + 1);
}
inline const uint8_t *block_pixels(const Block *b) {
    return reinterpret_cast<const uint8_t *>(b + 1);
}
