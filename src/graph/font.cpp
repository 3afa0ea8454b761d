// JLF fonts and the built-in 8x8 font.
#include "graph/font.h"

#include <cstdio>
#include <cstring>

#include "graph/graph.h"
#include "graph/recorte.h"
#include "platform/platform.h"
#include "runtime/memoria.h"

constexpr long CABECERA_JLF = 516;
constexpr long MAX_FICHERO_JLF = 4 << 20;

uint8_t *_Ptr_Font = nullptr;
uint8_t _Font_Header[516];
int32_t TextWidth = 8;
int32_t TextHeight = 8;

// The whole file is kept in one allocation with the body at _Ptr_Font, so that a
// glyph offset (counted from the start of the file) is always checked against
// the file as a whole.
static uint8_t *fichero_fuente = nullptr;
static long tamano_fuente = 0;

static uint16_t offset_glifo(int c) {
    return uint16_t(_Font_Header[4 + 2 * c] | _Font_Header[5 + 2 * c] << 8);
}

// Glyph of code c: a block 2 bytes after its offset, at any byte alignment, so it
// is read as raw bytes (width, height, pixels).
static const uint8_t *glifo(int c) {
    return fichero_fuente + offset_glifo(c) + 2;
}

// Every code a text can hold (1-255) must have a glyph wholly inside the file.
static bool glifos_validos() {
    for (int c = 1; c < 256; c++) {
        long ini = long(offset_glifo(c)) + 2;
        if (ini + 4 > tamano_fuente) return false;
        const uint8_t *g = glifo(c);
        int w = ancho_bloque(g), h = alto_bloque(g);
        if (w < 0 || h < 0 || ini + 4 + long(w) * h > tamano_fuente) return false;
    }
    return true;
}

static void libera_fuente() {
    if (fichero_fuente) efree(fichero_fuente);
    fichero_fuente = nullptr;
    _Ptr_Font = nullptr;
    tamano_fuente = 0;
}

int ReadJlf(const char *name) {
    libera_fuente();
    TextWidth = TextHeight = 8;
    if (name == nullptr) return 0;
    if (name[0] == 0) return 1;

    FILE *f = plat::dos_fopen(name, "rb");
    if (!f) return 0;
    long tamano = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) tamano = std::ftell(f);
    if (tamano < CABECERA_JLF || tamano > MAX_FICHERO_JLF || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return 0;
    }
    uint8_t *datos = static_cast<uint8_t *>(emalloc(int32_t(tamano)));
    bool ok = std::fread(datos, 1, size_t(tamano), f) == size_t(tamano) && datos[0] == 0x4A;
    std::fclose(f);
    if (!ok) {
        efree(datos);
        return 0;
    }
    std::memcpy(_Font_Header, datos, sizeof _Font_Header);
    fichero_fuente = datos;
    tamano_fuente = tamano;
    if (!glifos_validos()) {
        libera_fuente();
        return 0;
    }
    _Ptr_Font = datos + CABECERA_JLF;
    TextWidth = ancho_bloque(glifo(0x41)) + 1;
    TextHeight = alto_bloque(glifo(0x41)) + 1;
    return 1;
}

void DrawTextTinta(int16_t x, int16_t y, const char *text, uint8_t colour) {
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (dx || dy)
                DrawText(static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy), text,
                         COLOR_TINTA, 0);
    DrawText(x, y, text, colour, 0);
}

int32_t DrawText(int16_t x, int16_t y, const char *text, uint8_t colour, uint8_t fondo) {
    int32_t ancho = 0;
    int32_t cx = x;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (_Ptr_Font) {
            const uint8_t *g = glifo(*p);
            const int w = ancho_bloque(g);
            if (cx < XMAX) blit0(cx, y, w, alto_bloque(g), g + 4);
            cx += w + 1;
            ancho += w + 1;
        } else {
            // Codes 128-255 have no pattern: a blank cell.
            static const uint8_t vacio[8] = {};
            const uint8_t *patron = *p < 128 ? plat::font8x8[*p] : vacio;
            if (cx < XMAX) {
                for (int fila = 0; fila < 8; fila++)
                    for (int col = 0; col < 8; col++) {
                        const int px = cx + col, py = y + fila;
                        if (px < 0 || px >= XMAX || py < 0 || py >= YMAX || !abuf) continue;
                        if (patron[fila] & (0x80 >> col))
                            fila_frame(py)[px] = colour;
                        else if (fondo != 0)
                            fila_frame(py)[px] = fondo;
                    }
            }
            cx += TextWidth;
            ancho += 8;
        }
    }
    return ancho;
}
