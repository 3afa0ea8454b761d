// Shade, transparency and light tables and the shape operations built on them.
#include "graph/transpa.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graph/graph.h"
#include "graph/recorte.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

// Entries are palette indices, so only their low byte is used; the tables are kept 16-bit, the
// width the table file stores.
uint16_t _ValTransp[256][256];
uint16_t _Sombra[256];
uint16_t _Ilumi[256];
uint8_t PalRayoSombras[768];
uint8_t *PalRayoDestino = nullptr;

static inline int limita63(int v) {
    return v < 0 ? 0 : (v > 63 ? 63 : v);
}

// Does a linear scan with the sum of absolute component differences; the strict < keeps the lowest
// index on a tie.
static uint8_t mas_cercano(const uint8_t *pal, int r, int g, int b) {
    int mejor = 0, puntos = 1 << 30;
    for (int i = 0; i < 256; i++) {
        int p =
            std::abs(pal[3 * i] - r) + std::abs(pal[3 * i + 1] - g) + std::abs(pal[3 * i + 2] - b);
        if (p < puntos) {
            puntos = p;
            mejor = i;
        }
    }
    return uint8_t(mejor);
}

uint8_t SearchAproxPal(const uint8_t *pal, uint8_t r, uint8_t g, uint8_t b, int16_t step) {
    return mas_cercano(pal, limita63(r - step), limita63(g - step), limita63(b - step));
}

uint8_t SearchAproxPal_trans(const uint8_t *pal, uint8_t r, uint8_t g, uint8_t b, int16_t dr,
                             int16_t dg, int16_t db) {
    return mas_cercano(pal, limita63(r - dr), limita63(g - dg), limita63(b - db));
}

// About three eighths of d, rounding towards minus infinity.
static inline int16_t tres_octavos(int d) {
    return int16_t((d >> 3) + (d >> 2));
}

static void escribe16(FILE *f, const uint16_t *t, size_t n) {
    std::string bytes(n * 2, '\0');
    for (size_t i = 0; i < n; i++) {
        bytes[2 * i] = char(t[i] & 0xFF);
        bytes[2 * i + 1] = char(t[i] >> 8);
    }
    FWrite(bytes.data(), 1, bytes.size(), f);
}

int SaveSombras(const char *file, const uint8_t *pal) {
    for (int c = 0; c < 256; c++) {
        int gris = (pal[3 * c] + pal[3 * c + 1] + pal[3 * c + 2]) / 3;
        // The grey level plus 25, at most 63: (10, 10, 10) gives 35 and (40, 40, 40) gives 63.
        uint8_t v = uint8_t(std::min(gris + 25, 63));
        PalRayoSombras[3 * c] = PalRayoSombras[3 * c + 1] = PalRayoSombras[3 * c + 2] = v;
    }
    if (PalRayoDestino) std::copy(PalRayoSombras, PalRayoSombras + 768, PalRayoDestino);
    for (int a = 0; a < 256; a++) {
        for (int b = 0; b < 256; b++) {
            const uint8_t *ca = pal + 3 * a, *cb = pal + 3 * b;
            // Colour b is pulled three eighths of the way towards a and the nearest palette colour
            // is taken. With component b at 40 and a at 0, tres_octavos(40) = 15, so 25 is sought.
            // That is 65 536 searches over 256 entries each.
            _ValTransp[a][b] =
                SearchAproxPal_trans(pal, cb[0], cb[1], cb[2], tres_octavos(cb[0] - ca[0]),
                                     tres_octavos(cb[1] - ca[1]), tres_octavos(cb[2] - ca[2]));
        }
    }
    for (int c = 0; c < 256; c++) {
        const uint8_t *cc = pal + 3 * c;
        // The colour moved seven levels down (shade) or up (light) on every component, clamped to
        // 0-63, then matched to the nearest palette colour.
        _Sombra[c] = SearchAproxPal(pal, cc[0], cc[1], cc[2], 7);
        _Ilumi[c] = SearchAproxPal(pal, cc[0], cc[1], cc[2], -7);
    }
    std::string nombre(file);
    FILE *f = FOpen(nombre.data(), "wb");
    // The tables in memory are already rebuilt even when the file cannot be opened.
    if (!f) return 0;
    size_t n = FWrite(PalRayoSombras, 1, 768, f);
    escribe16(f, &_ValTransp[0][0], 256 * 256);
    escribe16(f, _Sombra, 256);
    escribe16(f, _Ilumi, 256);
    // The palette write is checked by its byte count, and the table writes only through the
    // stream's error flag.
    bool ok = n == 768 && !std::ferror(f);
    // FClose is evaluated first, so the file is closed even after a failed write.
    ok = FClose(f) == 0 && ok;
    return ok ? 1 : 0;
}

static void lee16(const uint8_t *p, uint16_t *t, size_t n) {
    for (size_t i = 0; i < n; i++) t[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
}

void InitSombras(const char *file) {
    std::string nombre(file); // FOpen may write the name in capitals
    FILE *f = FOpen(nombre.data(), "rb");
    if (!f) GERROR(("ERROR EN NOMBRE DE FICHERO" + nombre).c_str());
    // Exactly TAMANO_SOMBRAS bytes are read; anything after them in the file is ignored.
    std::string datos(size_t(TAMANO_SOMBRAS), '\0');
    size_t n = FRead(datos.data(), 1, datos.size(), f);
    FClose(f);
    if (n != datos.size()) GERROR(("Fichero de sombras incompleto: " + nombre).c_str());
    const uint8_t *p = reinterpret_cast<const uint8_t *>(datos.data());
    std::copy(p, p + 768, PalRayoSombras);
    if (PalRayoDestino) std::copy(p, p + 768, PalRayoDestino);
    lee16(p + 768, &_ValTransp[0][0], 256 * 256);
    // After the palette come 131 072 bytes of _ValTransp (256 x 256 x 2), then 512 bytes for each
    // 256-entry table.
    lee16(p + 768 + 131072, _Sombra, 256);
    lee16(p + 768 + 131072 + 512, _Ilumi, 256);
}

// ---- Shape operations --------------------------------------------------------

void PutSombra(int16_t x, int16_t y, const Block *b) {
    Recorte r;
    // Columns left of MAX_MENU are clipped as if they were off the frame.
    if (!recorta(x, y, ancho_bloque(b), alto_bloque(b), MAX_MENU, r)) return;
    const uint8_t *src = block_pixels(b) + size_t(r.sy) * r.stride + r.sx;
    for (int j = 0; j < r.h; j++, src += r.stride) {
        uint8_t *dst = fila_frame(r.fy + j) + r.fx;
        for (int i = 0; i < r.w; i++)
            if (src[i]) dst[i] = uint8_t(_Sombra[dst[i]]);
    }
}

void PutTrans(int16_t x, int16_t y, const Block *b) {
    Recorte r;
    if (!recorta(x, y, ancho_bloque(b), alto_bloque(b), MAX_MENU, r)) return;
    const uint8_t *src = block_pixels(b) + size_t(r.sy) * r.stride + r.sx;
    for (int j = 0; j < r.h; j++, src += r.stride) {
        uint8_t *dst = fila_frame(r.fy + j) + r.fx;
        for (int i = 0; i < r.w; i++)
            if (src[i]) dst[i] = uint8_t(_ValTransp[src[i]][dst[i]]);
    }
}

void PutSombraPeque(int16_t x, int16_t y, const Block *b) {
    const int w = ancho_bloque(b), h = alto_bloque(b);
    Recorte r;
    // Clipped as a block of half the size, so an odd last column or row of the block is never
    // read.
    if (!recorta(x, y, w / 2, h / 2, MAX_MENU, r)) return;
    const uint8_t *pix = block_pixels(b);
    for (int j = 0; j < r.h; j++) {
        // Reads block row 2 * (sy + j) from column 2 * sx, stepping by two: every other pixel of
        // every other row, with the full width as the stride.
        const uint8_t *src = pix + size_t(2 * (r.sy + j)) * w + 2 * r.sx;
        uint8_t *dst = fila_frame(r.fy + j) + r.fx;
        for (int i = 0; i < r.w; i++)
            if (src[2 * i]) dst[i] = uint8_t(_Sombra[dst[i]]);
    }
}
