// Image blocks.
#include <cstdio>
#include <cstdint>

#include "graph/graph.h"
#include "runtime/memoria.h"

Block *newblock(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The unsigned wrap means x2 below x1 - 1 gives a large width. For example, x1 = 10 and x2 = 4
    // give 65531.
    const uint16_t ancho = uint16_t(x2 + 1 - x1);
    const uint16_t alto = uint16_t(y2 + 1 - y1);
    // The product is taken in 32 bits so a width or height of 0 is caught without an int16
    // overflow.
    if (uint32_t(ancho) * alto == 0) return nullptr;
    const int64_t bytes = int64_t(sizeof(Block)) + int64_t(ancho) * alto;
    // Guards the allocation size: 65535 x 65535 plus the header exceeds INT32_MAX and ends the
    // game through GERROR.
    if (bytes > INT32_MAX) {
        char msg[100];
        std::snprintf(msg, sizeof msg, "Error en memoria al dar %lld bytes.", (long long)bytes);
        GERROR(msg);
    }
    Block *b = static_cast<Block *>(emalloc(int32_t(bytes)));
    b->width = ancho;
    b->height = alto;
    return b;
}

int16_t get_x(const Block *b) {
    return int16_t(b->width);
}
int16_t get_y(const Block *b) {
    return int16_t(b->height);
}

// Null is reported with 1 and nothing is freed. Otherwise 0 after efree.
int freeblock(Block *b) {
    if (!b) return 1;
    efree(b);
    return 0;
}
