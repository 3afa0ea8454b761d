// mkshades <picture.pcx> <pal.pal>: builds the shade, transparency and light
// tables and the lightning palette from the picture's palette.
#include <cstdio>

#include "graph/graph.h"
#include "graph/transpa.h"
#include "runtime/filepak.h"
#include "runtime/memoria.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkshades <picture.pcx> <pal.pal>\n");
        return 2;
    }
    ActivaFilePak(nullptr);
    uint8_t pal[768];
    freeblock(loadpcx(argv[1], pal)); // a bad picture ends here through GERROR
    if (!SaveSombras(argv[2], pal)) {
        std::fprintf(stderr, "mkshades: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
