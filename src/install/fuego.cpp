// The fire behind the panel: a heat buffer of 80 x 56 cells, each drawn as a
// 4 x 4 block whose colour is its heat.
#include "install/install.h"

#include <cstdlib>

#include "graph/graph.h"

namespace install {

namespace {

// Heat at row r, column c; any cell outside the buffer reads as 0, so the sums below may reach
// past its edges.
int celda(int r, int c) {
    if (r < 0 || r >= kAltoFuego || c < 0 || c >= kAnchoFuego) return 0;
    return fuego[r * kAnchoFuego + c];
}

} // namespace

// Each cell of rows 0 to 53 becomes the average of four cells at and below it, so heat climbs one
// row per call. The cell just below is then cooled by 12, by 4 when under 12, or to 0 when under
// 4. The next column to the right already reads that cooled value.
void calcula_fuego() {
    for (int r = 0; r < kAltoFuego - 2; r++) {
        for (int c = 0; c < kAnchoFuego; c++) {
            int suma;
            if (c == kAnchoFuego - 1)
                suma =
                    celda(r + 1, c - 1) + celda(r + 1, c) + celda(r + 2, c) + celda(r + 3, c - 1);
            else if (c == 0)
                suma = celda(r, kAnchoFuego - 1) + celda(r + 1, c) + celda(r + 1, c + 1) +
                       celda(r + 2, c);
            else
                suma =
                    celda(r + 1, c - 1) + celda(r + 1, c) + celda(r + 1, c + 1) + celda(r + 2, c);
            // Example: neighbours 192, 192, 192 and 0 sum to 576, giving 144.
            fuego[r * kAnchoFuego + c] = uint8_t(suma / 4);
            uint8_t &abajo = fuego[(r + 1) * kAnchoFuego + c];
            if (abajo > 11)
                abajo = uint8_t(abajo - 12);
            else if (abajo >= 4)
                abajo = uint8_t(abajo - 4);
            else
                abajo = 0;
        }
    }
}

// Walks the two bottom rows left to right, flipping between 0 and 192 on about one column in four,
// so the seed comes in runs.
void siembra_fuego() {
    int v = 0;
    for (int c = 0; c < kAnchoFuego; c++) {
        if ((std::rand() & 3) == 3) v = 192 - v;
        fuego[(kAltoFuego - 2) * kAnchoFuego + c] = uint8_t(v);
        fuego[(kAltoFuego - 1) * kAnchoFuego + c] = uint8_t(v);
    }
}

void pinta_fuego() {
    if (!virtual_) return;
    uint8_t *pix = block_pixels(virtual_);
    const int ancho = virtual_->width;
    // Only rows 0 to 49, 200 pixels, are drawn, so the seeded rows stay hidden; each heat value is
    // used directly as a palette index.
    for (int r = 0; r < 50 && r * 4 + 3 < virtual_->height; r++)
        for (int c = 0; c < kAnchoFuego && c * 4 + 3 < ancho; c++) {
            const uint8_t v = fuego[r * kAnchoFuego + c];
            for (int y = 0; y < 4; y++) {
                uint8_t *p = pix + (r * 4 + y) * ancho + c * 4;
                p[0] = p[1] = p[2] = p[3] = v;
            }
        }
}

} // namespace install
