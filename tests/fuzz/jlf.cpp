// The JLF font reader, then every code drawn at the frame's edges.
#include <cstdint>
#include <cstdio>

#include "graph/font.h"
#include "graph/graph.h"
#include "fichero_memoria.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FicheroMemoria fichero;
    // Built on the first call only, after the 320x200 mode is set; abuf is pointed at its pixels
    // on every run.
    static Block *frame = [] {
        MODO = MODO_320x200;
        gestiona_modo_video();
        return newblock(0, 0, 319, 199);
    }();
    abuf = block_pixels(frame);
    const char *ruta = fichero.pon(data, size);

    TrapFatal trap;
    try {
        if (ReadJlf(ruta) == 1) {
            char texto[256];
            // Codes 1 to 255 fill texto[0] to texto[254], and texto[255] ends the string, so every
            // nonzero code is drawn.
            for (int c = 1; c < 256; c++) texto[c - 1] = char(c);
            texto[255] = 0;
            DrawText(0, 0, texto, 1, 2);
            // These two start off the frame's left and top edges.
            DrawText(-5, 195, texto + 40, 1, 0);
            DrawText(300, -3, texto + 100, 1, 0);
        }
    } catch (const FatalError &) {
    }
    ReadJlf("");
    return 0;
}
