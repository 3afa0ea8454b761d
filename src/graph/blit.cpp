// Sprite blitters, clipped to the frame.
#include <cstring>

#include "graph/graph.h"
#include "graph/recorte.h"
#include "graph/transpa.h"

// Clips the box against the frame through recorta, then walks the visible rows, copying only the
// non-zero source bytes. src starts at the first visible row and column of the source and steps
// one stride per row.
void blit0(int x, int y, int w, int h, const uint8_t *pixeles) {
    Recorte r;
    if (!recorta(x, y, w, h, 0, r)) return;
    const uint8_t *src = pixeles + size_t(r.sy) * r.stride + r.sx;
    for (int j = 0; j < r.h; j++, src += r.stride) {
        uint8_t *dst = fila_frame(r.fy + j) + r.fx;
        int i = 0;
        // Eight pixels at a time: a byte mask of the non-zero source bytes.
        for (; i + 8 <= r.w; i += 8) {
            uint64_t s, d;
            std::memcpy(&s, src + i, 8);
            // A group of eight transparent pixels leaves the frame untouched.
            if (s == 0) continue;
            const uint64_t bajos = 0x7F7F7F7F7F7F7F7Full;
            // For each byte, adding 0x7F to its low seven bits sets bit 7 when any of them is set.
            // OR-ing in s catches a byte whose bit 7 was already set. Masking with ~bajos keeps
            // bit 7 alone. No carry crosses bytes, since 0x7F + 0x7F = 0xFE. For example, 0x80
            // gives 0x80 and 0x00 gives 0.
            const uint64_t altos = (((s & bajos) + bajos) | s) & ~bajos;
            // Each flagged byte becomes 1, and multiplying by 0xFF widens it to 0xFF with no spill
            // into the next byte.
            const uint64_t mascara = (altos >> 7) * 0xFF;
            std::memcpy(&d, dst + i, 8);
            d = (d & ~mascara) | (s & mascara);
            std::memcpy(dst + i, &d, 8);
        }
        // The last fewer-than-eight pixels of the row are done one by one.
        for (; i < r.w; i++)
            if (src[i]) dst[i] = src[i];
    }
}

void put_block0(int16_t x, int16_t y, const Block *b) {
    blit0(x, y, ancho_bloque(b), alto_bloque(b), block_pixels(b));
}

// Opaque copy: index 0 is drawn like any other colour, one memcpy per visible row.
void put_block(int16_t x, int16_t y, const Block *b) {
    Recorte r;
    if (!recorta(x, y, ancho_bloque(b), alto_bloque(b), 0, r)) return;
    const uint8_t *src = block_pixels(b) + size_t(r.sy) * r.stride + r.sx;
    for (int j = 0; j < r.h; j++, src += r.stride)
        std::memcpy(fila_frame(r.fy + j) + r.fx, src, size_t(r.w));
}

// Blends sprite pixel a over frame pixel b by looking both up in the transparency table.
static inline uint8_t T(uint8_t a, uint8_t b) {
    return uint8_t(_ValTransp[a][b]);
}

// Transparent blit that blends the pixels around left and right edges with the
// transparency table. The state carries from one visible row to the next.
void put_block0_anti(int16_t x, int16_t y, const Block *b) {
    Recorte r;
    if (!recorta(x, y, ancho_bloque(b), alto_bloque(b), 0, r)) return;
    const uint8_t *pix = block_pixels(b);
    // Pixel count of the whole block. The lookahead of P crosses from the end of one block row
    // into the next, and stops only at this limit.
    const long total = long(r.stride) * alto_bloque(b);
    bool dentro = false;
    for (int j = 0; j < r.h; j++) {
        const long base = long(r.sy + j) * r.stride + r.sx;
        uint8_t *dst = fila_frame(r.fy + j) + r.fx;
        const int resto_fila = XMAX - r.fx; // frame columns from fx to the row's end
        // Block pixel k places after visible column i; past the block's end: 0.
        auto P = [&](int i, int k) -> uint8_t {
            long n = base + i + k;
            return n < total ? pix[n] : 0;
        };
        int i = 0;
        while (i < r.w) {
            if (!dentro) {
                if (P(i, 0) != 0) {
                    dst[i] = P(i, 0);
                    i += 1;
                } else if (P(i, 1) == 0 || i + 1 >= r.w) {
                    i += 1;
                } else {
                    dst[i + 1] = T(P(i, 1), dst[i + 1]);
                    // This may write past the clipped width, but never past the frame row.
                    if (i + 2 < resto_fila) dst[i + 2] = T(P(i, 2), dst[i + 2]);
                    if (P(i, 5) != 0) dentro = true;
                    i += 3;
                }
            } else {
                if (P(i, 0) == 0) {
                    i += 1;
                } else if (i + 2 < r.w) {
                    // Two ahead transparent marks a right edge. Two pixels are blended, and the
                    // interior state is kept only when the pixel five ahead is exactly index 1.
                    if (P(i, 2) == 0) {
                        dst[i] = T(P(i, 0), dst[i]);
                        dst[i + 1] = T(P(i, 1), dst[i + 1]);
                        if (P(i, 5) != 1) dentro = false;
                        i += 3;
                    } else {
                        dst[i] = P(i, 0);
                        i += 1;
                    }
                } else {
                    dst[i] = T(P(i, 0), dst[i]);
                    if (i + 1 < r.w) dst[i + 1] = T(P(i, 1), dst[i + 1]);
                    i += 3;
                }
            }
        }
    }
}
