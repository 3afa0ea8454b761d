/*
 * emalloc and efree keep MemUsed as a count of live blocks, and a failed allocation ends in
 * GERROR, which runs the trap, closes the display, prints the message and exits with 1.
 */
#include "runtime/memoria.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

int32_t MemUsed = 0;
void (*gerror_trap)(const char *message) = nullptr;

void *emalloc(int32_t size) {
    // A size of 0 asks for 1 byte; a negative size fails at once.
    void *p = size >= 0 ? std::malloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
    if (p == nullptr) {
        char buffer[100];
        std::snprintf(buffer, sizeof buffer, "Error en memoria al dar %d bytes.", size);
        GERROR(buffer);
    }
    MemUsed++;
    return p;
}

void efree(void *block) {
    MemUsed--;
    std::free(block);
}

void GERROR(const char *message) {
    if (gerror_trap) gerror_trap(message);
    // "Text mode" here is the window gone and the terminal left as it was.
    plat::close_display();
    std::printf("%s", message);
    std::fflush(stdout);
    std::exit(1);
}
