// The PCX reader at full and half size.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "graph/graph.h"
#include "runtime/filepak.h"
#include "support/fatal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string ruta = "/tmp/fuzz_pcx_" + std::to_string(getpid()) + ".pcx";
    FILE *f = std::fopen(ruta.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ActivaFilePak(nullptr);
    TrapFatal trap;
    uint8_t pal[768];
    try {
        freeblock(loadpcx(ruta.c_str(), pal));
        freeblock(loadpcx_320x200(ruta.c_str(), pal));
    } catch (const FatalError &) {
    }
    return 0;
}
