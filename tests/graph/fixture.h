// Shared set-up of the graphics tests: a frame of the current profile with abuf
// pointing at it, and helpers to read it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graph/graph.h"

// A frame in mode 13h (320x200) or 101h, filled with one colour.
class Frame : public testing::Test {
  protected:
    Block *frame = nullptr;
    void prepara(int16_t modo, uint8_t fondo = 0) {
        MODO = modo;
        INTERLACE = 0;
        ANTIALIASING = 0;
        gestiona_modo_video();
        frame = newblock(0, 0, int16_t(XMAX - 1), int16_t(YMAX - 1));
        abuf = block_pixels(frame);
        std::memset(abuf, fondo, size_t(XMAX) * YMAX);
    }
    void SetUp() override { prepara(MODO_320x200); }
    void TearDown() override {
        freeblock(frame);
        abuf = nullptr;
    }
    uint8_t px(int x, int y) const { return abuf[y * XMAX + x]; }
    std::vector<uint8_t> copia() const { return {abuf, abuf + size_t(XMAX) * YMAX}; }
};

// A block of the given size whose pixels come from a generator f(x, y).
template <typename F> Block *bloque(int w, int h, F f) {
    Block *b = newblock(0, 0, int16_t(w - 1), int16_t(h - 1));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) block_pixels(b)[y * w + x] = uint8_t(f(x, y));
    return b;
}
