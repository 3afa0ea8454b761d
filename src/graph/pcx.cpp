// PCX pictures: 8 bits per pixel, one plane, run-length coded, 256-colour
// palette in the last 768 bytes. Read through the redirected file access.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

[[noreturn]] static void pcx_error(const char *texto, const std::string &nombre) {
    std::string msg = std::string(texto) + nombre;
    GERROR(msg.c_str());
}

// Reads the whole file; every check is against what was actually read.
Block *loadpcx(const char *name, uint8_t *pal) {
    std::string nombre(name); // FOpen may write the name in capitals
    FILE *f = FOpen(nombre.data(), "rb");
    if (!f) pcx_error("ERROR EN NOMBRE DE FICHERO", nombre);

    long tamano = -1;
    if (FSeek(f, 0, SEEK_END) == 0) tamano = std::ftell(f);
    if (tamano < 128 + 768 || FSeek(f, 0, SEEK_SET) != 0) {
        FClose(f);
        pcx_error("Fichero PCX demasiado corto: ", nombre);
    }
    std::vector<uint8_t> datos(static_cast<size_t>(tamano));
    size_t leidos = FRead(datos.data(), 1, datos.size(), f);
    FClose(f);
    if (leidos != datos.size()) pcx_error("Error al leer el fichero PCX ", nombre);

    const uint32_t ancho = uint32_t(datos[8] | datos[9] << 8) + 1;
    const uint32_t alto = uint32_t(datos[10] | datos[11] << 8) + 1;
    // A size of 65536 is 0 in the block's 16 bits: no block can hold it.
    if (ancho == 65536 || alto == 65536) GERROR("ERROR en asignacion de memoria");
    if (ancho > 32767 || alto > 32767) pcx_error("Fichero PCX de tamano absurdo: ", nombre);
    // The picture is one continuous run of width x height bytes. Lines padded to
    // an even length (bytes per line above the width) would shift every row.
    const uint32_t por_linea = uint32_t(datos[66] | datos[67] << 8);
    if ((ancho & 1) && por_linea > ancho)
        pcx_error("Fichero PCX de ancho impar con lineas rellenas: ", nombre);

    // Pixel data lies between the header and the palette; a run of at most 63
    // pixels takes two bytes, which bounds what the file can fill.
    const uint8_t *p = datos.data() + 128;
    const uint8_t *fin = datos.data() + datos.size() - 768;
    const uint64_t pixeles = uint64_t(ancho) * alto;
    if (pixeles > uint64_t(fin - p) * 32) pcx_error("Fichero PCX incompleto: ", nombre);

    Block *b = newblock(0, 0, int16_t(ancho - 1), int16_t(alto - 1));
    if (!b) GERROR("ERROR en asignacion de memoria");
    uint8_t *dst = block_pixels(b);
    uint64_t hechos = 0;
    while (hechos < pixeles) {
        if (p >= fin) {
            freeblock(b);
            pcx_error("Fichero PCX incompleto: ", nombre);
        }
        uint8_t c = *p++;
        uint64_t n = 1;
        if (c >= 0xC0) {
            n = c & 0x3F;
            if (p >= fin) {
                freeblock(b);
                pcx_error("Fichero PCX incompleto: ", nombre);
            }
            c = *p++;
            if (n > pixeles - hechos) n = pixeles - hechos;
        }
        std::memset(dst + hechos, c, size_t(n));
        hechos += n;
    }
    for (int i = 0; i < 768; i++) pal[i] = uint8_t(fin[i] >> 2);
    return b;
}

Block *loadpcx_320x200(const char *name, uint8_t *pal) {
    Block *grande = loadpcx(name, pal);
    const int w = grande->width, h = grande->height;
    if (w < 2 || h < 2) {
        freeblock(grande);
        return nullptr;
    }
    Block *b = newblock(0, 0, int16_t(w / 2 - 1), int16_t(h / 2 - 1));
    const uint8_t *src = block_pixels(grande);
    uint8_t *dst = block_pixels(b);
    for (int j = 0; j < h / 2; j++) {
        const uint8_t *fila = src + size_t(2 * j) * w;
        for (int i = 0; i < w / 2; i++) *dst++ = fila[2 * i];
    }
    freeblock(grande);
    return b;
}
