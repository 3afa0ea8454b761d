// Clipping of a block placed at (x, y) against the frame, shared by the blitters
// and the shade operations. Internal to the graphics library.
#pragma once

#include <cstdint>
#include <cstring>

#include "graph/graph.h"

struct Recorte {
    int fx, fy; // first visible frame column and row
    int sx, sy; // matching block column and row
    int w, h;   // visible columns and rows
    int stride; // block row length
};

// Width and height read without assuming alignment (font glyphs sit at any byte).
inline int ancho_bloque(const void *b) {
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t *>(b), 2);
    return int16_t(v);
}
inline int alto_bloque(const void *b) {
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t *>(b) + 2, 2);
    return int16_t(v);
}

// Frame row offset through the profile's two shifts.
inline uint8_t *fila_frame(int y) {
    return abuf + ((long(y) << _MUL1_) + (long(y) << _MUL2_));
}

// False when nothing of the w x h rectangle at (x, y) is visible with `izquierda`
// as the left edge.
inline bool recorta(int x, int y, int w, int h, int izquierda, Recorte &r) {
    if (!abuf || w <= 0 || h <= 0 || x >= XMAX || y >= YMAX) return false;
    r.stride = w;
    r.sx = x < izquierda ? izquierda - x : 0;
    r.sy = y < 0 ? -y : 0;
    if (r.sx >= w || r.sy >= h) return false;
    r.fx = x + r.sx;
    r.fy = y + r.sy;
    r.w = w - r.sx;
    r.h = h - r.sy;
    if (r.fx + r.w > XMAX) r.w = XMAX - r.fx;
    if (r.fy + r.h > YMAX) r.h = YMAX - r.fy;
    return r.w > 0 && r.h > 0;
}

// The transparent blit on raw pixels, shared with the font code.
void blit0(int x, int y, int w, int h, const uint8_t *pixeles);
